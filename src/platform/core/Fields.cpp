/*
 * Converts component fields to text and back, and compares them with the text a script expects.
 * Each conversion switches on the slot's kind and casts an untyped address to match, so the slot
 * and the address must describe the same member. Reading goes from FieldToText to SlotToText;
 * writing goes from SetFieldFromText through SetSlotFromText to WriteSlotFromText, with lists
 * split into elements first. Writers report failure by returning a message and success by
 * returning nullopt. FieldEqualsText reads the field as text, then reuses the number parsers to
 * allow a small tolerance.
 */
#include "platform/core/Fields.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/GameObject.h"

namespace tv {
namespace {

// Keeps what follows the last "::", so tv::Button is shown as "Button". If demangling fails, the
// raw type name is used instead.
std::string Demangled(const std::type_info& t) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && d ? d.get() : t.name();
  auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Strips spaces and tabs only; a line break stays. The result is a view into the caller's text and
// must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<double> ParseNumber(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  // strtod needs a terminated string, which a string_view does not promise, so the text is copied
  // first.
  std::string buf(s);
  char* end = nullptr;
  double v = std::strtod(buf.c_str(), &end);
  // The whole text must be used up, so "3px" is refused. The finite check turns away "inf", "nan"
  // and overflowing text such as "1e999".
  if (end != buf.c_str() + buf.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<long long> ParseInteger(std::string_view s) {
  s = Trim(s);
  long long v = 0;
  // from_chars reports empty and overflowing input through ec, and the check on p refuses
  // leftovers: "12.5" stops at the dot. A leading minus is accepted, a leading plus is not.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Up to n floats separated by spaces or commas.
std::optional<std::vector<float>> ParseFloats(std::string_view s, std::size_t n) {
  // Separators and parentheses before a number are skipped, so "(1, 2, 3)" and "1 2 3" give the
  // same three floats. One unreadable part fails the whole text.
  std::vector<float> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '(' || s[i] == ')')) ++i;
    if (i >= s.size()) break;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != ',' && s[j] != ')') ++j;
    auto v = ParseNumber(s.substr(i, j - i));
    if (!v) return std::nullopt;
    out.push_back(float(*v));
    i = j;
  }
  // The count must match exactly: "1 2" is refused for a vec3, and so is "1 2 3 4".
  if (out.size() != n) return std::nullopt;
  return out;
}

// fmt writes the shortest digits that read back as the same float, so 0.1f becomes "0.1" rather
// than a long expansion.
std::string Num(float v) { return fmt::format("{}", v); }

// The enum's type is unknown here, only its size, so the bytes are copied into a signed integer of
// that width and widened. memcpy avoids reading the enum through a pointer of another type.
long long ReadEnum(const void* a, std::size_t size) {
  switch (size) {
    case 1: { int8_t v; std::memcpy(&v, a, 1); return v; }
    case 2: { int16_t v; std::memcpy(&v, a, 2); return v; }
    case 4: { int32_t v; std::memcpy(&v, a, 4); return v; }
    default: { long long v; std::memcpy(&v, a, sizeof v); return v; }
  }
}

// Mirror of ReadEnum: it must use the same widths, so that exactly the enum's own bytes are
// written and neighbouring members stay untouched.
void WriteEnum(void* a, std::size_t size, long long v) {
  switch (size) {
    case 1: { int8_t x = int8_t(v); std::memcpy(a, &x, 1); break; }
    case 2: { int16_t x = int16_t(v); std::memcpy(a, &x, 2); break; }
    case 4: { int32_t x = int32_t(v); std::memcpy(a, &x, 4); break; }
    default: std::memcpy(a, &v, sizeof v); break;
  }
}

std::string SlotTypeName(const FieldSlot& s) {
  switch (s.kind) {
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "string";
    case FieldKind::Vec2: return "vec2";
    case FieldKind::Vec3: return "vec3";
    case FieldKind::Vec4: return "vec4";
    case FieldKind::Quat: return "quat";
    case FieldKind::Enum: return "enum";
    case FieldKind::ObjectRef: return "Ref<GameObject>";
    // Without a recorded class the name falls back to "Ref<Component>".
    case FieldKind::ComponentRef: return "Ref<" + (s.refType ? Demangled(*s.refType) : std::string("Component")) + ">";
    case FieldKind::Asset: return s.assetType ? s.assetType : "asset";
    case FieldKind::List: return "list";
    case FieldKind::Event: return "event";
  }
  return "?";
}

}  // namespace

std::optional<std::string> CheckAssetPath(std::string_view path, std::string_view extension) {
  if (path.empty()) return std::string("an asset path is not empty (null or \"none\" clears the field)");
  // The explicit length 3 keeps the null character in the search set; built from the literal
  // alone, the view would end before it.
  if (path.front() == '/' || path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
    return fmt::format("\"{}\" is not a path inside the assets folder (write it as \"folder/name{}\")", path, extension);
  // Every part a plain name: "..", "." and empty parts could point outside the assets folder.
  std::size_t start = 0;
  // The bound includes path.size() so that a trailing slash is caught: in "sounds/" the slash is
  // at 6, start becomes 7, and the empty part found there is refused.
  while (start <= path.size()) {
    auto slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..")
      return fmt::format("\"{}\" is not a path inside the assets folder (write it as \"folder/name{}\")", path, extension);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // The length test comes first so the subtraction cannot wrap below zero, and it also refuses a
  // path that is nothing but the extension. The comparison is case-sensitive: "horn.WAV" does not
  // match ".wav".
  if (path.size() <= extension.size() || path.substr(path.size() - extension.size()) != extension)
    return fmt::format("\"{}\" is not a {} file", path, extension);
  return std::nullopt;
}

std::string FieldInfo::TypeName() const { return list ? "list<" + SlotTypeName(slot) + ">" : SlotTypeName(slot); }

// The address must point at a value of the kind the slot names; the casts are unchecked.
std::string SlotToText(const FieldSlot& s, const void* a) {
  switch (s.kind) {
    case FieldKind::Int: return std::to_string(*static_cast<const int*>(a));
    case FieldKind::Float: return Num(*static_cast<const float*>(a));
    case FieldKind::Bool: return *static_cast<const bool*>(a) ? "true" : "false";
    case FieldKind::String: return *static_cast<const std::string*>(a);
    case FieldKind::Vec2: { auto v = *static_cast<const glm::vec2*>(a); return Num(v.x) + " " + Num(v.y); }
    case FieldKind::Vec3: { auto v = *static_cast<const glm::vec3*>(a); return Num(v.x) + " " + Num(v.y) + " " + Num(v.z); }
    case FieldKind::Vec4: { auto v = *static_cast<const glm::vec4*>(a); return Num(v.x) + " " + Num(v.y) + " " + Num(v.z) + " " + Num(v.w); }
    // Written w first, the order in which WriteSlotFromText reads the four numbers back.
    case FieldKind::Quat: { auto q = *static_cast<const glm::quat*>(a); return Num(q.w) + " " + Num(q.x) + " " + Num(q.y) + " " + Num(q.z); }
    case FieldKind::Enum: return std::to_string(ReadEnum(a, s.enumSize));
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      Object* o = s.readRef ? s.readRef(a) : nullptr;
      if (!o) return "none";
      if (auto* g = dynamic_cast<GameObject*>(o)) return g->name();
      // A component is shown by its object's name, because a reference is also written by naming
      // the object; fromObject then finds the component on it.
      if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject() ? c->gameObject()->name() : "none";
      return "none";
    }
    case FieldKind::Asset: {
      AssetState st = s.readAsset(a);
      if (st.null) return "none";
      return st.path.empty() ? "<made in code: " + st.name + ">" : st.path;
    }
    // A slot describes a single value; a list is joined by FieldToText, one slot at a time.
    case FieldKind::List: return "";
    case FieldKind::Event: {
      std::string out;
      for (auto& b : static_cast<const Event*>(a)->bindings()) {
        if (!out.empty()) out += ", ";
        Component* c = b.target.get();
        // A binding reads like "HUD:Gameplay_Handler.PauseBtn". When its target is null or has no
        // object, the operation is still shown, as "none.PauseBtn".
        out += c && c->gameObject() ? c->gameObject()->name() + ":" + std::string(c->ClassName()) : std::string("none");
        out += "." + b.operation;
      }
      return out;
    }
  }
  return "";
}

std::string FieldToText(const FieldInfo& f) {
  if (!f.list) return SlotToText(f.slot, f.address);
  std::string out;
  // An empty list gives an empty text, which SetFieldFromText turns back into an empty list.
  std::size_t n = f.listSize(f.address);
  for (std::size_t i = 0; i < n; ++i) {
    if (i) out += ", ";
    out += SlotToText(f.slot, f.listAt(f.address, i));
  }
  return out;
}

namespace {
// Declared ahead so that SetSlotFromText can wrap it: the many return paths below then need no
// callback of their own.
std::optional<std::string> WriteSlotFromText(const FieldSlot& s, void* a, std::string_view text, const FieldResolver& resolve,
                                             const AssetContext* assets);
}  // namespace

std::optional<std::string> SetSlotFromText(const FieldSlot& s, void* a, std::string_view text, const FieldResolver& resolve,
                                           const AssetContext* assets) {
  auto error = WriteSlotFromText(s, a, text, resolve, assets);
  // Runs after a successful write only, so a wrapper is not told of a change when the text was
  // refused.
  if (!error && s.written) s.written(a);
  return error;
}

namespace {
std::optional<std::string> WriteSlotFromText(const FieldSlot& s, void* a, std::string_view text, const FieldResolver& resolve,
                                             const AssetContext* assets) {
  auto bad = [&](const char* what) { return fmt::format("expected {} for a {} field, found \"{}\"", what, SlotTypeName(s), text); };
  switch (s.kind) {
    case FieldKind::Int: {
      auto v = ParseInteger(text);
      // Parsed as long long and range-checked before narrowing: 2147483648 is refused instead of
      // wrapping to a negative int.
      if (!v || *v < INT32_MIN || *v > INT32_MAX) return bad("a whole number");
      *static_cast<int*>(a) = int(*v);
      return std::nullopt;
    }
    case FieldKind::Enum: {
      auto v = ParseInteger(text);
      if (!v) return bad("a whole number");
      WriteEnum(a, s.enumSize, *v);
      return std::nullopt;
    }
    case FieldKind::Float: {
      auto v = ParseNumber(text);
      if (!v) return bad("a number");
      *static_cast<float*>(a) = float(*v);
      return std::nullopt;
    }
    case FieldKind::Bool: {
      auto t = Trim(text);
      if (t == "true" || t == "1") *static_cast<bool*>(a) = true;
      else if (t == "false" || t == "0") *static_cast<bool*>(a) = false;
      else return bad("true or false");
      return std::nullopt;
    }
    // Taken as it stands, with outer spaces kept. Elements of a string list have already been
    // trimmed by SetFieldFromText.
    case FieldKind::String: *static_cast<std::string*>(a) = std::string(text); return std::nullopt;
    case FieldKind::Vec2: {
      auto v = ParseFloats(text, 2);
      if (!v) return bad("two numbers");
      *static_cast<glm::vec2*>(a) = {(*v)[0], (*v)[1]};
      return std::nullopt;
    }
    case FieldKind::Vec3: {
      auto v = ParseFloats(text, 3);
      if (!v) return bad("three numbers");
      *static_cast<glm::vec3*>(a) = {(*v)[0], (*v)[1], (*v)[2]};
      return std::nullopt;
    }
    case FieldKind::Vec4: {
      auto v = ParseFloats(text, 4);
      if (!v) return bad("four numbers");
      *static_cast<glm::vec4*>(a) = {(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
      return std::nullopt;
    }
    case FieldKind::Quat: {
      auto v = ParseFloats(text, 4);
      if (!v) return bad("four numbers (w x y z)");
      *static_cast<glm::quat*>(a) = glm::normalize(glm::quat((*v)[0], (*v)[1], (*v)[2], (*v)[3]));
      // Normalised so the field holds a unit rotation: "2 0 0 0" is stored as 1 0 0 0.
      return std::nullopt;
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      auto t = Trim(text);
      // Handled before the lookup, so "none" always clears the reference, even if an object has
      // that name.
      if (t == "none") { s.assignRef(a, nullptr); return std::nullopt; }
      GameObject* g = resolve ? resolve(t) : nullptr;
      if (!g) return fmt::format("no object \"{}\" for a {} field", t, SlotTypeName(s));
      // The resolver finds an object; fromObject turns it into what the field refers to, the
      // object itself or a component on it. Null means the object exists but lacks that component,
      // which gets its own message.
      Object* target = s.fromObject(g);
      if (!target) return fmt::format("object \"{}\" has no {}", t, SlotTypeName(s));
      s.assignRef(a, target);
      return std::nullopt;
    }
    case FieldKind::Asset: {
      auto t = Trim(text);
      // Clearing loads nothing, so it also works without an assets context; an empty one is passed
      // just to satisfy the signature.
      if (t == "none") { s.assignAsset(a, "", assets ? *assets : AssetContext{}); return std::nullopt; }
      if (auto err = CheckAssetPath(t, s.assetExtension ? s.assetExtension : "")) return *err;
      if (!assets) return fmt::format("no assets folder to load \"{}\" from", t);
      // assignAsset returns nothing, so once the path's form is accepted this reports success;
      // trouble with the file itself is not returned as an error here.
      s.assignAsset(a, std::string(t), *assets);
      return std::nullopt;
    }
    case FieldKind::List: return std::string("nested lists are not fields");
    case FieldKind::Event: return std::string("events are bound in scene files, not set from text");
  }
  return std::string("unknown field kind");
}
}  // namespace

std::optional<std::string> SetFieldFromText(FieldInfo& f, std::string_view text, const FieldResolver& resolve,
                                            const AssetContext* assets) {
  if (!f.list) return SetSlotFromText(f.slot, f.address, text, resolve, assets);
  // Elements separated by ", " (text elements cannot hold that separator through this form).
  std::vector<std::string_view> parts;
  // Blank text means no elements. Without this test the loop would produce one empty part, and the
  // list would get a single element.
  if (!Trim(text).empty()) {
    std::size_t start = 0;
    while (true) {
      auto comma = text.find(',', start);
      // "1, 2,3" gives the parts "1", "2" and "3". Two commas in a row give an empty part, which a
      // number list refuses and a string list stores as an empty string.
      parts.push_back(Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  // Vectors use spaces inside an element, so a list of vec3 is "1 2 3, 4 5 6".
  std::size_t old = f.listSize(f.address);
  // Resized once before any write, because resizing can move the elements and make addresses from
  // listAt stale.
  f.listResize(f.address, parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (auto err = SetSlotFromText(f.slot, f.listAt(f.address, i), parts[i], resolve, assets)) {
      (void)old;
      return fmt::format("element {}: {}", i, *err);
    }
  }
  return std::nullopt;
}

bool FieldEqualsText(const FieldInfo& f, std::string_view expected) {
  auto actual = FieldToText(f);
  // Identical text settles it for every kind; the tolerance below applies to non-list numbers,
  // vectors and quaternions.
  if (actual == expected) return true;
  auto numericEqual = [](std::string_view x, std::string_view y) {
    auto a = ParseNumber(x), b = ParseNumber(y);
    // The tolerance is absolute up to 1 and relative above it: an expected 0.5 allows 0.0001
    // either way, an expected 1000 allows 0.1.
    return a && b && std::fabs(*a - *b) <= 1e-4 * std::max(1.0, std::fabs(*b));
  };
  if (!f.list) {
    switch (f.slot.kind) {
      case FieldKind::Int: case FieldKind::Float: case FieldKind::Enum: return numericEqual(actual, expected);
      case FieldKind::Vec2: case FieldKind::Vec3: case FieldKind::Vec4: case FieldKind::Quat: {
        auto n = f.slot.kind == FieldKind::Vec2 ? 2 : f.slot.kind == FieldKind::Vec3 ? 3 : 4;
        // Both sides are split into numbers, so spacing, commas and parentheses do not matter:
        // "(1, 2, 3)" matches "1 2 3".
        auto a = ParseFloats(actual, n), b = ParseFloats(expected, n);
        if (!a || !b) return false;
        for (int i = 0; i < n; ++i)
          if (std::fabs((*a)[i] - (*b)[i]) > 1e-4f * std::max(1.0f, std::fabs((*b)[i]))) return false;
        return true;
      }
      default: return false;
    }
  }
  // A list matches by its exact text only, including the ", " between elements: "1, 2" matches,
  // "1,2" does not.
  return false;
}

}  // namespace tv
