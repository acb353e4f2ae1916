/*
 * Builds live objects from a JSON scene description and writes live objects back as such text. A
 * load has two passes inside one World::Batch: the builder creates objects and sets plain values
 * while it queues references and event bindings, then resolves the queue once the names exist. The
 * line table and the queue hold addresses of values inside the parsed documents, so a document
 * must stay unchanged until the load ends. The first error stops the load, removes the objects
 * made so far and comes back as text in the result.
 */
#include "platform/scene/SceneFile.h"

// [SECTION] line numbers of a parsed document
// [SECTION] the builder: objects, placement, components, fields, templates
// [SECTION] references and event bindings (after every object exists)
// [SECTION] entry points and strict lookups
// [SECTION] the writer

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/AssetFolder.h"
#include "platform/ui/RectTransform.h"

namespace tv {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Depth starts at 0 and rises by one per template entered, not per level of children. A template
// that includes itself is stopped on reaching depth 17 instead of recursing until the stack runs
// out.
constexpr int kMaxTemplateDepth = 16;

// [SECTION] line numbers of a parsed document ----------------------------------------------------

// The line of every value's first character, in document order. nlohmann keeps no positions, but
// an ordered document walked depth-first meets its values in the order they appear in the text.
std::vector<int> ValueLines(std::string_view text) {
  // One entry per value, containers included and keys left out. The text {"a": [1, 2]} gives four:
  // the object, the list, 1 and 2. AssignLines visits the same four in the same order, so a value
  // missed or counted twice here would shift the line numbers after it.
  std::vector<int> lines;
  int line = 1;
  std::size_t i = 0;
  auto skipString = [&] {  // i at the opening quote; leaves i after the closing one
    ++i;
    while (i < text.size() && text[i] != '"') {
      // The character after a backslash is skipped with it, so an escaped quote does not end the
      // string.
      if (text[i] == '\\') ++i;
      else if (text[i] == '\n') ++line;
      ++i;
    }
    ++i;
  };
  while (i < text.size()) {
    char ch = text[i];
    if (ch == '\n') { ++line; ++i; continue; }
    if (ch == ' ' || ch == '\t' || ch == '\r' || ch == ',' || ch == ':' || ch == '}' || ch == ']') { ++i; continue; }
    if (ch == '"') {
      int at = line;
      skipString();
      // Whitespace and line breaks may stand between a key and its colon, so a second index looks
      // past them. The first stays put, and the main loop still counts those newlines.
      std::size_t j = i;
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r' || text[j] == '\n')) ++j;
      if (j >= text.size() || text[j] != ':') lines.push_back(at);  // a value, not a key
      continue;
    }
    // Numbers, true, false, null and opening brackets arrive here. A bracket advances one
    // character, so its contents get their own entries; a scalar is skipped up to its delimiter,
    // which leaves a newline for the loop to count.
    lines.push_back(line);
    if (ch == '{' || ch == '[') { ++i; continue; }
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != '\n' && text[i] != ' ') ++i;
  }
  return lines;
}

void AssignLines(const Json& j, const std::vector<int>& lines, std::size_t& next, std::unordered_map<const Json*, int>& out) {
  out[&j] = next < lines.size() ? lines[next] : 0;
  ++next;
  if (j.is_object())
    for (auto& [k, v] : j.items()) AssignLines(v, lines, next, out);
  else if (j.is_array())
    for (auto& v : j) AssignLines(v, lines, next, out);
}

// Changing the JSON, or copying this struct, would leave the line table pointing at other nodes,
// so it is built once and passed around by pointer or reference.
struct Doc {
  std::string file;  // as named in messages
  Json json;
  std::unordered_map<const Json*, int> lines;
  // Gives 0 for a value that is not part of this document.
  int LineOf(const Json& j) const {
    auto it = lines.find(&j);
    return it == lines.end() ? 0 : it->second;
  }
};

// For the text "{", a newline and "  x", offset 4 is the x; one newline lies before it, so the
// answer is 2. An offset past the end counts the whole text.
int LineAtOffset(std::string_view text, std::size_t offset) {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Parses straight into the heap-held document and numbers the values afterwards, because their
// addresses must be final by then. Bad JSON is rethrown as a SceneError with file and line.
std::shared_ptr<Doc> ParseDoc(std::string_view text, std::string file) {
  auto doc = std::make_shared<Doc>();
  doc->file = std::move(file);
  try {
    doc->json = Json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is one past the offending character.
    int line = LineAtOffset(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string what = e.what();
    // The library's message begins with its own error code and position; cutting it at "syntax
    // error" avoids two positions in one message.
    auto colon = what.find("syntax error");
    throw SceneError(fmt::format("{}:{}: not valid JSON: {}", doc->file, line, colon == std::string::npos ? what : what.substr(colon)));
  }
  std::size_t next = 0;
  AssignLines(doc->json, ValueLines(text), next, doc->lines);
  return doc;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out.empty() ? "none" : out;
}

// [SECTION] the builder --------------------------------------------------------------------------

// Where the paths written in one file (or one template) start.
struct Scope {
  std::vector<std::pair<std::string, GameObject*>> roots;  // by the name the file gives them
  // The object this file or template copy is placed under, null at the top level. Through its
  // root, ResolvePath reaches the tree around the load.
  Transform* loadedUnder = nullptr;
};

// A reference or event binding read in the first pass and applied by Resolve. The document and
// value are plain pointers that stay valid because the builder's docs_ owns the documents. List
// elements are kept by index, not address, since resizing a list may move them.
struct Pending {
  const Doc* doc;
  const Json* value;
  Component* component;
  std::string field;
  GameObject* self;
  std::shared_ptr<Scope> scope;
  int index = -1;  // list element, or -1
};

// Serves a single load: build first, then Resolve once. Its document cache goes with it, so an
// edited file is read afresh by the next load.
class Builder {
 public:
  Builder(World& world, const ComponentTypes& types, bool typesFromService, fs::path assets)
      : world_(world), types_(types), typesFromService_(typesFromService), assets_(std::move(assets)) {}

  std::vector<GameObject*> made;     // the load's top objects, in file order
  std::vector<GameObject*> created;  // every object made, so a failed load can remove them

  std::shared_ptr<Doc> Load(const std::string& path) {
    // The key is the path as written: ten uses of one widget file read and parse it once, while
    // another spelling of the same path counts as a separate document.
    if (auto it = docs_.find(path); it != docs_.end()) return it->second;
    fs::path full = fs::path(path).is_absolute() ? fs::path(path) : assets_ / path;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw SceneError(fmt::format("{}: cannot open the file ({})", path, full.string()));
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = ParseDoc(ss.str(), path);
    docs_[path] = doc;
    return doc;
  }
  // Text that was not read through Load has to be entered here, or a "#Name" reference inside it
  // would find no document under its own name.
  void Remember(const std::shared_ptr<Doc>& doc) { docs_[doc->file] = doc; }

  // Every root object of a file, under `parent`.
  void BuildFile(const std::shared_ptr<Doc>& doc, Transform* parent) {
    const Json& j = doc->json;
    CheckDocument(*doc);
    // The file's top objects share one scope. An object may refer to one written further down,
    // because lookups wait until this list is complete.
    auto scope = std::make_shared<Scope>();
    scope->loadedUnder = parent;
    if (auto it = j.find("objects"); it != j.end()) {
      for (auto& node : *it) {
        GameObject* o = BuildObject(*doc, node, parent, scope, 0);
        made.push_back(o);
        scope->roots.emplace_back(o->name(), o);
      }
    }
  }

  // One copy of a template reference ("file.json#Name", "file.json", "#Name" within `from`).
  GameObject* BuildTemplate(const Doc& from, const Json& at, std::string_view ref, Transform* parent, int depth,
                            const std::string& where = "") {
    if (depth > kMaxTemplateDepth) Fail(from, at, where, fmt::format("templates nest more than {} deep (does '{}' include itself?)", kMaxTemplateDepth, ref));
    // "ui/widgets.json#Button" splits into file and name. "#Button" has no file part and means the
    // document holding the reference. Without a "#" the whole text is the file, whose single
    // object is used.
    auto hash = ref.find('#');
    std::string filePart(ref.substr(0, hash));
    std::string name = hash == std::string_view::npos ? "" : std::string(ref.substr(hash + 1));
    std::shared_ptr<Doc> doc;
    if (filePart.empty()) doc = docs_.at(from.file);
    else {
      // The inner error already names the template file and its line. Failing again here adds the
      // place that asked for it, so a chain of templates reads from the outside in.
      try {
        doc = Load(filePart);
      } catch (const SceneError& e) {
        Fail(from, at, where, fmt::format("template '{}': {}", ref, e.what()));
      }
    }
    CheckDocument(*doc);
    const Json* node = nullptr;
    if (!name.empty()) {
      auto t = doc->json.find("templates");
      if (t == doc->json.end() || !t->contains(name))
        Fail(from, at, where, fmt::format("no template '{}' in {}", name, doc->file));
      // The key is known to exist. Indexing a missing one would insert it, which could move its
      // neighbours and spoil the addresses in the line table.
      node = &(*t)[name];
    } else {
      auto o = doc->json.find("objects");
      if (o == doc->json.end() || o->size() != 1)
        Fail(from, at, where, fmt::format("template file {} must hold exactly one object (or name one: '{}#Name')", doc->file, doc->file));
      node = &(*o)[0];
    }
    // A fresh scope per copy: in ten copies of a template that says "Button/Label", each path
    // reaches the Label below its own root.
    auto scope = std::make_shared<Scope>();
    scope->loadedUnder = parent;
    GameObject* o = BuildObject(*doc, *node, parent, scope, depth + 1);
    // BuildObject may rename the copy after this returns, so the name written in the template is
    // kept for lookups. With "Button" renamed to "BuyBtn", the template's own "Button/Label" still
    // resolves.
    std::string declared = node->is_object() && node->contains("name") && (*node)["name"].is_string() ? (*node)["name"].get<std::string>() : o->name();
    scope->roots.emplace_back(declared, o);
    return o;
  }

  // Makes one object with everything below it. An instance is first built completely from its
  // template and then receives this node's keys on top; other objects are created here by name.
  // Paths in the result stay unresolved until Resolve.
  GameObject* BuildObject(const Doc& doc, const Json& node, Transform* parent, const std::shared_ptr<Scope>& scope, int depth) {
    // Read leniently, because it merely labels errors, including those about a node that is no
    // object or has no usable name.
    std::string given = node.is_object() && node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "?";
    std::string where = parent ? ObjectPath(*parent->gameObject()) + "/" + given : given;
    if (!node.is_object()) Fail(doc, node, where, "an object is written as { \"name\": ..., ... }");
    GameObject* o = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
      if (!t->is_string()) Fail(doc, *t, where, "\"template\" is a path such as \"ui/widgets.json#Button\"");
      o = BuildTemplate(doc, *t, t->get<std::string>(), parent, depth, where);
      if (auto n = node.find("name"); n != node.end()) {
        if (!n->is_string() || n->get<std::string>().empty()) Fail(doc, *n, where, "\"name\" is a non-empty text");
        o->SetName(n->get<std::string>());
      }
    } else {
      auto n = node.find("name");
      if (n == node.end() || !n->is_string() || n->get<std::string>().empty())
        Fail(doc, node, where, "every object needs a \"name\" (a non-empty text)");
      o = world_.CreateObject(n->get<std::string>(), parent);
      // Recorded before the keys are applied, so that RunBuild can remove the object if one of
      // them fails. A template copy was already recorded by the inner call.
      created.push_back(o);
    }
    ApplyKeys(doc, node, *o, scope, depth);
    return o;
  }

  // Resolves every reference and binding, now that every object exists.
  void Resolve() {
    // Entries are applied in the order they were read, the template's before the instance's, so a
    // path given in an override is written last. The template's own path is resolved too and must
    // be valid by itself.
    for (auto& p : pending_) {
      // SetField looked up the same name before it queued the entry, so the field is found again
      // here.
      FieldInfo* f = p.component->fields().Find(p.field);
      std::string where = ObjectPath(*p.self);
      if (f->slot.kind == FieldKind::Event) {
        BindEvent(p, *static_cast<Event*>(f->address), where);
        continue;
      }
      void* address = p.index >= 0 ? f->listAt(f->address, std::size_t(p.index)) : f->address;
      std::string path = p.value->get<std::string>();
      GameObject* target = ResolvePath(path, p.self, *p.scope);
      if (!target) Fail(*p.doc, *p.value, where, fmt::format("{}.{}: no object '{}'", p.component->ClassName(), p.field, path));
      Object* ref = f->slot.fromObject(target);
      if (!ref) Fail(*p.doc, *p.value, where, fmt::format("{}.{}: '{}' has no {}", p.component->ClassName(), p.field, path, f->TypeName()));
      f->slot.assignRef(address, ref);
    }
  }

  // Ends the load by throwing. Callers use iterators and pointers right after a failed check would
  // have come here, so it must not return. A message reads like: garage.json:12: object
  // 'Canvas/Panel': and then the reason.
  [[noreturn]] static void Fail(const Doc& doc, const Json& at, const std::string& object, const std::string& message) {
    if (object.empty()) throw SceneError(fmt::format("{}:{}: {}", doc.file, doc.LineOf(at), message));
    throw SceneError(fmt::format("{}:{}: object '{}': {}", doc.file, doc.LineOf(at), object, message));
  }

 private:
  // Runs before a document's contents are used, template files included, so later code can take
  // "objects" as a list and "templates" as an object. Unknown keys are errors: a misspelled
  // "object" is reported instead of loading nothing.
  static void CheckDocument(const Doc& doc) {
    const Json& j = doc.json;
    if (!j.is_object()) Fail(doc, j, "", "a scene file is a JSON object with \"objects\" (and \"templates\")");
    for (auto& [k, v] : j.items()) {
      if (k == "version") {
        if (!v.is_number_integer() || v.get<int>() != 1) Fail(doc, v, "", "this loader reads \"version\": 1");
      } else if (k == "objects") {
        if (!v.is_array()) Fail(doc, v, "", "\"objects\" is a list of objects");
      } else if (k == "templates") {
        if (!v.is_object()) Fail(doc, v, "", "\"templates\" maps names to objects");
      } else if (k != "comment") {
        Fail(doc, v, "", fmt::format("unknown key \"{}\" (expected version, objects, templates, comment)", k));
      }
    }
  }

  // Keys take effect in file order, except that children wait until the loop is done. Overrides on
  // an instance therefore see the template's children but not those this node adds, and a
  // component that this node adds must be listed before an override that names it.
  void ApplyKeys(const Doc& doc, const Json& node, GameObject& o, const std::shared_ptr<Scope>& scope, int depth) {
    // Without a template there is nothing to override, so "overrides" on a plain object ends in
    // the unknown-key error.
    bool instance = node.contains("template");
    for (auto& [k, v] : node.items()) {
      std::string where = ObjectPath(o);
      if (k == "name" || k == "template" || k == "comment" || k == "children") continue;
      if (k == "active") {
        if (!v.is_boolean()) Fail(doc, v, where, "\"active\" is true or false");
        o.SetActive(v.get<bool>());
      } else if (k == "tag") {
        if (!v.is_string()) Fail(doc, v, where, "\"tag\" is a text");
        o.SetTag(v.get<std::string>());
      } else if (k == "layer") {
        if (!v.is_number_integer()) Fail(doc, v, where, "\"layer\" is a whole number");
        o.SetLayer(v.get<int>());
      } else if (k == "transform") {
        ApplyTransform(doc, v, o);
      } else if (k == "rect") {
        ApplyRect(doc, v, o);
      } else if (k == "components") {
        if (!v.is_array()) Fail(doc, v, where, "\"components\" is a list of { \"class\": ..., fields }");
        for (auto& c : v) ApplyComponent(doc, c, o, scope, instance);
      } else if (k == "overrides" && instance) {
        if (!v.is_object()) Fail(doc, v, where, "\"overrides\" maps \"Child/Class.field\" to values");
        for (auto& [key, value] : v.items()) ApplyOverride(doc, key, value, o, scope);
      } else {
        Fail(doc, v, where, fmt::format("unknown key \"{}\" (expected name, active, tag, layer, transform, rect, components, children{})", k,
                                        instance ? ", template, overrides" : ""));
      }
    }
    // Children keep the depth and scope of this node: they do not count towards the template
    // limit, and their paths start from the same root names.
    if (auto c = node.find("children"); c != node.end()) {
      if (!c->is_array()) Fail(doc, *c, ObjectPath(o), "\"children\" is a list of objects");
      for (auto& child : *c) BuildObject(doc, child, o.transform(), scope, depth);
    }
  }

  // The count must match exactly; nothing is padded or cut. A bad element is reported on its own
  // line, not the line of the list.
  std::vector<float> Numbers(const Doc& doc, const Json& v, std::size_t n, const std::string& where, const char* what) {
    if (!v.is_array() || v.size() != n) Fail(doc, v, where, fmt::format("\"{}\" is a list of {} numbers", what, n));
    std::vector<float> out;
    for (auto& x : v) {
      if (!x.is_number()) Fail(doc, x, where, fmt::format("\"{}\" is a list of {} numbers", what, n));
      out.push_back(x.get<float>());
    }
    return out;
  }

  // Keys left out keep the object's present values, so an instance can move its copy without
  // repeating rotation and scale.
  void ApplyTransform(const Doc& doc, const Json& v, GameObject& o) {
    std::string where = ObjectPath(o);
    if (!v.is_object()) Fail(doc, v, where, "\"transform\" is { \"position\", \"rotation\", \"scale\" }");
    Transform* t = o.transform();
    for (auto& [k, x] : v.items()) {
      if (k == "position") {
        auto p = Numbers(doc, x, 3, where, "position");
        t->SetLocalPosition({p[0], p[1], p[2]});
      } else if (k == "rotation") {
        // Four numbers are a quaternion with w first, normalized because written digits seldom
        // have exactly unit length. Any other count takes the Euler branch, whose error asks for 3
        // numbers.
        if (x.is_array() && x.size() == 4) {
          auto q = Numbers(doc, x, 4, where, "rotation");
          t->SetLocalRotation(glm::normalize(glm::quat(q[0], q[1], q[2], q[3])));
        } else {
          auto e = Numbers(doc, x, 3, where, "rotation");  // Euler degrees
          t->SetLocalRotation(EulerToQuat({e[0], e[1], e[2]}));
        }
      } else if (k == "scale") {
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (x.is_number()) t->SetLocalScale(glm::vec3(x.get<float>()));
        else {
          auto s = Numbers(doc, x, 3, where, "scale");
          t->SetLocalScale({s[0], s[1], s[2]});
        }
      } else {
        Fail(doc, x, where, fmt::format("unknown transform key \"{}\" (expected position, rotation, scale)", k));
      }
    }
  }

  void ApplyRect(const Doc& doc, const Json& v, GameObject& o) {
    std::string where = ObjectPath(o);
    if (!v.is_object()) Fail(doc, v, where, "\"rect\" is { \"anchorMin\", \"anchorMax\", \"anchor\", \"pivot\", \"position\", \"size\" }");
    // Reuses a RectTransform that a template or an earlier component entry brought, so the object
    // does not get a second one.
    RectTransform* r = o.GetComponent<RectTransform>();
    if (!r) r = o.AddComponent<RectTransform>();
    // Keys apply in file order: "anchor" after "anchorMin" overwrites it, while the other order
    // leaves both corners at the anchor and then changes the minimum.
    for (auto& [k, x] : v.items()) {
      // Runs only for a known key, so a misspelled key is reported by name and not as a bad list.
      auto two = [&] { auto n = Numbers(doc, x, 2, where, k.c_str()); return glm::vec2(n[0], n[1]); };
      if (k == "anchorMin") r->anchorMin = two();
      else if (k == "anchorMax") r->anchorMax = two();
      else if (k == "anchor") r->anchorMin = r->anchorMax = two();
      else if (k == "pivot") r->pivot = two();
      else if (k == "position") r->anchoredPosition = two();
      else if (k == "size") r->sizeDelta = two();
      else Fail(doc, x, where, fmt::format("unknown rect key \"{}\" (expected anchorMin, anchorMax, anchor, pivot, position, size)", k));
    }
  }

  // On a plain object an entry adds a component, so a class listed twice gives two. On an instance
  // an entry first looks for a component of that class and sets its fields, adding one only if
  // none is found. Fields not mentioned keep their values.
  void ApplyComponent(const Doc& doc, const Json& c, GameObject& o, const std::shared_ptr<Scope>& scope, bool instance) {
    std::string where = ObjectPath(o);
    if (!c.is_object()) Fail(doc, c, where, "a component is { \"class\": \"Name\", fields... }");
    auto cls = c.find("class");
    if (cls == c.end() || !cls->is_string()) Fail(doc, c, where, "a component needs \"class\"");
    std::string name = cls->get<std::string>();
    Component* comp = nullptr;
    if (name == "Transform") Fail(doc, *cls, where, "the transform is written as \"transform\": { ... }");
    if (instance || name == "RectTransform") comp = o.FindComponentByClass(name);  // an instance's component: set its fields
    if (!comp) {
      if (!types_.Has(name))
        Fail(doc, *cls, where, fmt::format("unknown component class '{}'{}", name,
                                           typesFromService_ ? "" : " (no ComponentTypes service: only the engine's own classes are known)"));
      comp = types_.Create(o, name);
    }
    for (auto& [k, v] : c.items()) {
      if (k == "class" || k == "comment") continue;
      if (k == "enabled") {
        if (!v.is_boolean()) Fail(doc, v, where, "\"enabled\" is true or false");
        comp->SetEnabled(v.get<bool>());
        continue;
      }
      SetField(doc, v, *comp, k, o, scope);
    }
  }

  // The key is split at its last slash and then at the first dot after it: "Panel/Title/Text.text"
  // gives child "Panel/Title", class "Text" and field "text". Without a slash the instance's own
  // root is meant. Unlike ApplyComponent, this adds no component that is missing.
  void ApplyOverride(const Doc& doc, const std::string& key, const Json& value, GameObject& root, const std::shared_ptr<Scope>& scope) {
    std::string where = ObjectPath(root);
    auto slash = key.rfind('/');
    std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
    std::string member = slash == std::string::npos ? key : key.substr(slash + 1);
    auto dot = member.find('.');
    if (dot == std::string::npos) Fail(doc, value, where, fmt::format("override \"{}\" is written \"Child/Class.field\"", key));
    std::string cls = member.substr(0, dot), field = member.substr(dot + 1);
    GameObject* target = &root;
    if (!path.empty()) {
      Transform* t = root.transform()->Find(path);
      if (!t) Fail(doc, value, where, fmt::format("override \"{}\": no child '{}'", key, path));
      target = t->gameObject();
    }
    if (cls == "GameObject") {
      if (field != "active" || !value.is_boolean()) Fail(doc, value, where, fmt::format("override \"{}\": GameObject has only \"active\" (true or false)", key));
      target->SetActive(value.get<bool>());
      return;
    }
    Component* comp = target->FindComponentByClass(cls);
    if (!comp) Fail(doc, value, ObjectPath(*target), fmt::format("override \"{}\": no {} on '{}'", key, cls, target->name()));
    // The child is passed as self, so "." in the value means the child. The scope is that of the
    // file using the template, so rooted paths start from that file's names.
    SetField(doc, value, *comp, field, *target, scope);
  }

  // Events are queued whole, lists are resized and filled one element at a time, and other fields
  // are a single slot. An unknown name fails here and lists the fields that exist.
  void SetField(const Doc& doc, const Json& v, Component& comp, const std::string& name, GameObject& self, const std::shared_ptr<Scope>& scope) {
    std::string where = ObjectPath(self);
    FieldInfo* f = comp.fields().Find(name);
    if (!f) {
      std::vector<std::string> names;
      for (auto& x : comp.fields().all()) names.push_back(x.name);
      Fail(doc, v, where, fmt::format("{} has no field '{}' (its fields: {})", comp.ClassName(), name, JoinNames(names)));
    }
    // Throws through Fail, so the code after a call to it does not run.
    auto failType = [&](const Json& at, const std::string& why) { Fail(doc, at, where, fmt::format("{}.{} ({}): {}", comp.ClassName(), name, f->TypeName(), why)); };
    if (f->slot.kind == FieldKind::Event) {
      if (!v.is_array()) failType(v, "an event is a list of { \"target\", \"call\", \"arg\" }");
      pending_.push_back(Pending{&doc, &v, &comp, name, &self, scope});
      return;
    }
    if (f->list) {
      if (!v.is_array()) failType(v, "expected a list");
      // The file's list replaces the old one: overriding a template's 5 entries with 2 leaves 2.
      f->listResize(f->address, v.size());
      for (std::size_t i = 0; i < v.size(); ++i) SetSlot(doc, v[i], comp, *f, f->listAt(f->address, i), int(i), self, scope, failType);
      return;
    }
    SetSlot(doc, v, comp, *f, f->address, -1, self, scope, failType);
  }

  // Checks the JSON type of one slot, then hands plain values on as text to SetSlotFromText, which
  // may still refuse them. References are queued, while assets and rotations are stored directly;
  // those cases return early and skip the text step.
  template <class FailType>
  void SetSlot(const Doc& doc, const Json& v, Component& comp, FieldInfo& f, void* address, int index, GameObject& self,
               const std::shared_ptr<Scope>& scope, const FailType& failType) {
    const FieldSlot& s = f.slot;
    // [1, 2.5, 3] becomes "1 2.5 3 ", the numbers separated by spaces.
    auto vec = [&](std::size_t n) {
      if (!v.is_array() || v.size() != n) failType(v, fmt::format("expected a list of {} numbers", n));
      std::string text;
      for (auto& x : v) {
        if (!x.is_number()) failType(x, fmt::format("expected a list of {} numbers", n));
        text += fmt::format("{} ", x.get<double>());
      }
      return text;
    };
    std::string text;
    switch (s.kind) {
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        if (v.is_null()) { s.assignRef(address, nullptr); return; }
        if (!v.is_string()) failType(v, "a reference is a path such as \"Canvas/Garage/BuyBtn\", or null");
        pending_.push_back(Pending{&doc, &v, &comp, f.name, &self, scope, index});
        return;
      case FieldKind::Asset: {
        // The label tells asset messages where the request came from, for example "Canvas/Icon
        // Image.sprite"; a list element gets its index added below.
        AssetContext context{assets_, &world_.engine().log(), ObjectPath(self) + " " + std::string(comp.ClassName()) + "." + f.name};
        if (v.is_null()) { s.assignAsset(address, "", context); return; }
        if (!v.is_string()) failType(v, fmt::format("an asset is a path such as \"folder/name{}\", or null", s.assetExtension));
        // A badly formed path is an error in the scene and stops the load with its line.
        if (auto err = CheckAssetPath(v.get<std::string>(), s.assetExtension)) failType(v, *err);
        if (index >= 0) context.where += fmt::format("[{}]", index);
        // A missing or damaged file is not the scene's fault: a warning and a silent stand-in.
        s.assignAsset(address, v.get<std::string>(), context);
        return;
      }
      case FieldKind::Int:
      case FieldKind::Enum:
        // 3 passes and 3.0 does not, because the parser keeps whole and fractional numbers apart.
        if (!v.is_number_integer()) failType(v, "expected a whole number");
        text = std::to_string(v.get<long long>());
        break;
      case FieldKind::Float:
        if (!v.is_number()) failType(v, "expected a number");
        // Printed with the fewest digits that read back as the same double, so the detour through
        // text loses nothing.
        text = fmt::format("{}", v.get<double>());
        break;
      case FieldKind::Bool:
        if (!v.is_boolean()) failType(v, "expected true or false");
        text = v.get<bool>() ? "true" : "false";
        break;
      case FieldKind::String:
        if (!v.is_string()) failType(v, "expected a text");
        text = v.get<std::string>();
        break;
      case FieldKind::Vec2: text = vec(2); break;
      case FieldKind::Vec3: text = vec(3); break;
      case FieldKind::Vec4: text = vec(4); break;
      case FieldKind::Quat:
        if (v.is_array() && v.size() == 3) {  // Euler degrees
          auto e = Numbers(doc, v, 3, ObjectPath(self), f.name.c_str());
          *static_cast<glm::quat*>(address) = EulerToQuat({e[0], e[1], e[2]});
          return;
        }
        {
          auto q = Numbers(doc, v, 4, ObjectPath(self), f.name.c_str());  // w x y z, kept exactly when already unit
          glm::quat value(q[0], q[1], q[2], q[3]);
          // [0, 0, 0, 0.5] has length 0.5 and is stored as (0, 0, 0, 1). A length within 1e-5 of 1
          // is left untouched, so repeated saving and loading does not shift the digits. Near zero
          // there is no direction to recover.
          float len = glm::length(value);
          if (len < 1e-6f) failType(v, "a rotation needs a non-zero quaternion");
          *static_cast<glm::quat*>(address) = std::fabs(len - 1) > 1e-5f ? value / len : value;
          return;
        }
      case FieldKind::List:
      case FieldKind::Event: failType(v, "not a value"); return;
    }
    if (auto err = SetSlotFromText(s, address, text, {})) failType(v, *err);
  }

  // [SECTION] references and event bindings ------------------------------------------------------

  GameObject* ResolvePath(std::string_view path, GameObject* self, const Scope& scope) const {
    // The search goes outwards: the object itself, below it, above it, the scope's roots, the tree
    // the file is loaded under, and last the world. The first full match wins, so a file's own
    // "Canvas/Panel" hides one elsewhere.
    if (path == ".") return self;
    if (path.starts_with("./")) {
      Transform* t = self->transform()->Find(path.substr(2));
      return t ? t->gameObject() : nullptr;
    }
    if (path.starts_with("..")) {
      Transform* t = self->transform();
      // "../../Panel/Btn" climbs one parent per round and leaves "Panel/Btn" to be found from
      // there. Climbing past the top gives null, which lasts through the remaining rounds and ends
      // as not found.
      while (path.starts_with("..")) {
        t = t ? t->parent() : nullptr;
        path.remove_prefix(2);
        if (path.starts_with("/")) path.remove_prefix(1);
      }
      if (!t) return nullptr;
      if (path.empty()) return t->gameObject();
      Transform* found = t->Find(path);
      return found ? found->gameObject() : nullptr;
    }
    // The leading slash is optional: "/Canvas/Panel" and "Canvas/Panel" mean the same.
    if (path.starts_with("/")) path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Null when the rest of the path is not under this object, and the search then goes on. Of two
    // roots named "Panel", "Panel/Close" finds the first that has a Close.
    auto below = [&](GameObject* top) -> GameObject* {
      if (rest.empty()) return top;
      Transform* t = top->transform()->Find(rest);
      return t ? t->gameObject() : nullptr;
    };
    for (auto& [name, root] : scope.roots)
      if (name == head || root->name() == head)
        if (GameObject* g = below(root)) return g;
    // The tree the file is loaded under: a scene still being built (perhaps hidden) is there.
    if (scope.loadedUnder) {
      // For a file loaded under Canvas/Garage the top is Canvas, and "Canvas/Garage/BuyBtn" is
      // looked up as "Garage/BuyBtn" below it.
      GameObject* top = scope.loadedUnder->root()->gameObject();
      if (top->name() == head)
        if (GameObject* g = below(top)) return g;
    }
    return world_.Find(path);
  }

  // Turns the list's entries into component, operation and argument. Names are checked now, so a
  // misspelled operation fails the load and not the moment the event fires. An empty list leaves
  // the event without bindings.
  void BindEvent(const Pending& p, Event& event, const std::string& where) {
    event = Event();  // the file's bindings replace the ones the class starts with
    for (auto& b : *p.value) {
      if (!b.is_object()) Fail(*p.doc, b, where, "a binding is { \"target\": PATH, \"call\": \"Class.Operation\", \"arg\": VALUE }");
      // Without "target" the call goes to a component on the event's own object.
      std::string targetPath = ".", call;
      const Json* arg = nullptr;
      bool passValue = false;
      for (auto& [k, v] : b.items()) {
        if (k == "target" && v.is_string()) targetPath = v.get<std::string>();
        else if (k == "call" && v.is_string()) call = v.get<std::string>();
        else if (k == "arg") arg = &v;
        else if (k == "passValue" && v.is_boolean()) passValue = v.get<bool>();
        else if (k != "comment") Fail(*p.doc, v, where, fmt::format("binding key \"{}\": expected target (a path), call (\"Class.Operation\"), arg, passValue (true/false)", k));
      }
      auto dot = call.find('.');
      if (dot == std::string::npos) Fail(*p.doc, b, where, "a binding's \"call\" is \"Class.Operation\"");
      std::string cls = call.substr(0, dot), op = call.substr(dot + 1);
      GameObject* target = ResolvePath(targetPath, p.self, *p.scope);
      if (!target) Fail(*p.doc, b, where, fmt::format("{}.{}: no object '{}'", p.component->ClassName(), p.field, targetPath));
      Component* c = target->FindComponentByClass(cls);
      if (!c) Fail(*p.doc, b, where, fmt::format("{}.{}: '{}' has no {}", p.component->ClassName(), p.field, targetPath, cls));
      const Operation* operation = c->operations().Find(op);
      if (!operation) Fail(*p.doc, b, where, fmt::format("{}.{}: {} has no operation '{}'", p.component->ClassName(), p.field, cls, op));
      // An "arg" written beside passValue is ignored, since this form is bound without a stored
      // argument.
      if (passValue) {
        event.BindValue(c, op);
        continue;
      }
      Value value;
      if (arg) {
        // Whole numbers are tested before is_number, which accepts them too: 5 is held as an int
        // and 5.5 as a float.
        if (arg->is_boolean()) value = arg->get<bool>();
        else if (arg->is_number_integer()) value = int(arg->get<long long>());
        else if (arg->is_number()) value = arg->get<float>();
        else if (arg->is_string()) value = arg->get<std::string>();
        else Fail(*p.doc, *arg, where, "a binding's \"arg\" is a number, true/false or a text");
      }
      // The argument is converted once, at load, to the type the operation takes. Without "arg"
      // the default value goes through the same conversion, which may fail; an operation without a
      // parameter skips it.
      if (operation->param != ParamType::None) {
        auto converted = ConvertValue(value, operation->param);
        if (!converted) Fail(*p.doc, b, where, fmt::format("{}.{} takes {}; \"arg\" is missing or does not convert", cls, op, ParamTypeName(operation->param)));
        value = *converted;
      }
      event.Bind(c, op, value);
    }
  }

  World& world_;
  const ComponentTypes& types_;
  bool typesFromService_;
  fs::path assets_;
  std::map<std::string, std::shared_ptr<Doc>> docs_;
  std::vector<Pending> pending_;
};

// [SECTION] entry points and strict lookups ------------------------------------------------------

const ComponentTypes& PlatformOnlyTypes() {
  static const ComponentTypes types = [] {
    ComponentTypes t;
    RegisterPlatformComponents(t);
    return t;
  }();
  return types;
}

// The frame around the three entry points: it picks the component table and asset folder, builds,
// resolves and cleans up after a failure. Standard exceptions from the build become text in the
// result, where an empty error means success.
template <class Build>
SceneLoad RunBuild(World& world, std::string file, const SceneLoadOptions& options, Build&& build) {
  const ComponentTypes* types = options.types ? options.types : world.engine().Get<ComponentTypes>();
  // Also true for a table given in the options. It merely decides whether an unknown-class message
  // adds that just the engine's own classes are known.
  bool fromService = types != nullptr;
  if (!types) types = &PlatformOnlyTypes();
  fs::path assets = options.assetsRoot;
  if (assets.empty()) {
    if (AssetFolder* a = world.engine().Get<AssetFolder>()) assets = a->root;
    else assets = ".";
  }
  SceneLoad out;
  out.scene.file = file;
  World::Batch batch(world);  // no hook runs before the whole file is built and wired
  Builder b(world, *types, fromService, assets);
  try {
    build(b);
    b.Resolve();
    // Reached only after everything resolved, so a failed load hands out no roots.
    out.scene.roots = b.made;
  } catch (const SceneError& e) {
    // This text already names the file, whereas the message of another exception gets the file put
    // in front below.
    out.error = e.what();
  } catch (const std::exception& e) {
    out.error = file + ": " + e.what();
  }
  // The batch is still open here, so the cleanup runs before hooks are released.
  if (!out.error.empty()) {
    // Destroy the topmost objects; their children go with them.
    // Find them all first: destroying one frees its children, which are in the list too.
    std::unordered_set<GameObject*> mine(b.created.begin(), b.created.end());
    std::vector<GameObject*> top;
    for (GameObject* o : b.created) {
      Transform* p = o->transform()->parent();
      // Topmost means that the parent was not made by this load. The caller's own parent object is
      // not in the set and therefore stays.
      if (!p || !mine.count(p->gameObject())) top.push_back(o);
    }
    for (GameObject* o : top) world.DestroyImmediate(o);
    out.scene.roots.clear();
    world.engine().log().Error(out.error);
  }
  return out;
}

}  // namespace

// Looks through the roots of this load, not the world. A live root with the right name but without
// the rest of the path is passed over, so a later root of the same name can still answer.
GameObject* SceneInstance::Find(std::string_view path) const {
  if (path.starts_with("/")) path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (GameObject* r : roots) {
    if (!r->IsAlive() || r->name() != head) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

// For callers that cannot go on without the object: a miss is thrown to them as a SceneError, with
// a hint built from what does exist.
GameObject& SceneInstance::RequireObject(std::string_view path) const {
  if (GameObject* o = Find(path)) return *o;
  // Name the deepest part that exists, and what is there instead.
  std::string found;
  GameObject* at = nullptr;
  std::size_t pos = 0;
  // Tries ever longer prefixes. If "Canvas/Garage/BuyBtn" lacks its last part, "Canvas" and
  // "Canvas/Garage" are found and the message lists Garage's children. If even the first part
  // fails, the roots are listed.
  while (true) {
    auto slash = path.find('/', pos);
    std::string prefix(path.substr(0, slash));
    GameObject* g = Find(prefix);
    if (!g) break;
    at = g;
    found = prefix;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  std::vector<std::string> names;
  if (at)
    for (Transform* c : at->transform()->children()) names.push_back(c->gameObject()->name());
  else
    for (GameObject* r : roots) names.push_back(r->name());
  throw SceneError(at ? fmt::format("{}: no object '{}' ('{}' has children: {})", file, path, found, JoinNames(names))
                      : fmt::format("{}: no object '{}' (roots: {})", file, path, JoinNames(names)));
}

std::string SceneInstance::MissingComponent(std::string_view path, const std::string& cls) const {
  return fmt::format("{}: object '{}' has no {}", file, path, cls);
}

// The path starts below the given object, and the message shows the object's full path in front of
// it.
GameObject& RequireChild(GameObject& from, std::string_view path) {
  if (Transform* t = from.transform()->Find(path)) return *t->gameObject();
  throw SceneError(fmt::format("no object '{}/{}'", ObjectPath(from), path));
}

// The file is opened inside the callback, so one that cannot be read is reported in the result
// like other load errors.
SceneLoad LoadSceneFile(World& world, std::string_view path, Transform* parent, const SceneLoadOptions& options) {
  return RunBuild(world, std::string(path), options, [&](Builder& b) { b.BuildFile(b.Load(std::string(path)), parent); });
}

// The file name labels messages and is the key for "#Name" references; no file of that name is
// opened.
SceneLoad LoadSceneText(World& world, std::string_view text, std::string_view fileName, Transform* parent,
                        const SceneLoadOptions& options) {
  return RunBuild(world, std::string(fileName), options, [&](Builder& b) {
    auto doc = ParseDoc(text, std::string(fileName));
    b.Remember(doc);
    b.BuildFile(doc, parent);
  });
}

SceneLoad InstantiateTemplate(World& world, std::string_view templateRef, Transform* parent, const SceneLoadOptions& options) {
  return RunBuild(world, std::string(templateRef), options, [&](Builder& b) {
    Doc caller;
    caller.file = std::string(templateRef);
    Json at;
    // There is no surrounding document that "#Name" could refer to, and the lookup in docs_ would
    // fail without a helpful message.
    if (templateRef.starts_with("#")) throw SceneError(fmt::format("{}: name the file of the template (\"file.json#Name\")", templateRef));
    b.made.push_back(b.BuildTemplate(caller, at, templateRef, parent, 0));
  });
}

// Puts each ancestor's name in front, giving for example "Canvas/Garage/BuyBtn". The writer stores
// these paths and ResolvePath reads them, so the two must agree on the form. Siblings with the
// same name get the same path.
std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  for (Transform* t = object.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// [SECTION] the writer ---------------------------------------------------------------------------

namespace {

// The float 0.1 widened to double would print as 0.10000000149011612. Printing it as a float gives
// "0.1", and the double read back from that prints as 0.1 again.
double ShortFloat(float v) { return std::strtod(fmt::format("{}", v).c_str(), nullptr); }

Json VecJson(const float* v, int n) {
  Json a = Json::array();
  for (int i = 0; i < n; ++i) a.push_back(ShortFloat(v[i]));
  return a;
}

// Turns live objects into JSON that the loader reads. What cannot be expressed becomes a warning,
// if the caller wants them, and does not stop the writing. Template copies are written out in
// full, without a link to their template.
struct Writer {
  std::vector<GameObject*> roots;
  std::vector<std::string>* warnings;

  void Warn(std::string w) {
    if (warnings) warnings->push_back(std::move(w));
  }

  // Compares the top of the object's tree with the roots, so depth does not matter. A root that
  // itself has a parent does not match.
  bool InsideRoots(const GameObject& g) const {
    const GameObject* top = g.transform()->parent() ? const_cast<Transform*>(g.transform())->root()->gameObject() : &g;
    for (GameObject* r : roots)
      if (r == top) return true;
    return false;
  }

  // A component is written as its object's path; on loading, the field's type picks the component
  // again. A target outside the roots still gets its path, which resolves only if such an object
  // exists at load time.
  Json RefJson(Object* o, const std::string& where) {
    if (!o) return nullptr;
    GameObject* g = dynamic_cast<GameObject*>(o);
    if (!g)
      if (auto* c = dynamic_cast<Component*>(o)) g = c->gameObject();
    if (!g) return nullptr;
    if (!InsideRoots(*g)) Warn(fmt::format("{}: refers to '{}' outside the written objects", where, ObjectPath(*g)));
    return ObjectPath(*g);
  }

  Json SlotJson(const FieldSlot& s, const void* a, const std::string& where) {
    switch (s.kind) {
      case FieldKind::Int: return *static_cast<const int*>(a);
      // The number is taken from the text form, and stoll throws if that text does not start with
      // one.
      case FieldKind::Enum: return std::stoll(SlotToText(s, a));
      case FieldKind::Float: return ShortFloat(*static_cast<const float*>(a));
      case FieldKind::Bool: return *static_cast<const bool*>(a);
      case FieldKind::String: return *static_cast<const std::string*>(a);
      case FieldKind::Vec2: return VecJson(&static_cast<const glm::vec2*>(a)->x, 2);
      case FieldKind::Vec3: return VecJson(&static_cast<const glm::vec3*>(a)->x, 3);
      case FieldKind::Vec4: return VecJson(&static_cast<const glm::vec4*>(a)->x, 4);
      case FieldKind::Quat: {
        auto q = *static_cast<const glm::quat*>(a);
        // w comes first, the order in which SetSlot reads four numbers.
        return Json::array({ShortFloat(q.w), ShortFloat(q.x), ShortFloat(q.y), ShortFloat(q.z)});
      }
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef: return RefJson(s.readRef(a), where);
      case FieldKind::Asset: {
        AssetState st = s.readAsset(a);
        if (st.null) return nullptr;
        if (st.path.empty()) Warn(fmt::format("{}: the {} '{}' was made in code and has no file; written as null", where, s.assetType, st.name));
        return st.path.empty() ? Json(nullptr) : Json(st.path);
      }
      case FieldKind::Event: {
        auto& e = *static_cast<const Event*>(a);
        Json list = Json::array();
        for (auto& b : e.bindings()) {
          Component* c = b.target.get();
          // A binding whose target no longer exists cannot be given a path, so it is dropped.
          if (!c) continue;
          Json j;
          j["target"] = RefJson(c, where);
          j["call"] = std::string(c->ClassName()) + "." + b.operation;
          if (b.passValue) j["passValue"] = true;
          else if (auto* i = std::get_if<int>(&b.argument)) j["arg"] = *i;
          else if (auto* f = std::get_if<float>(&b.argument)) j["arg"] = ShortFloat(*f);
          else if (auto* x = std::get_if<bool>(&b.argument)) j["arg"] = *x;
          else if (auto* t = std::get_if<std::string>(&b.argument)) j["arg"] = *t;
          list.push_back(std::move(j));
        }
        // With 3 listeners and 2 bindings, one was added in code and has no name to write.
        if (e.listenerCount() > e.bindings().size()) Warn(fmt::format("{}: listeners added in code are not written", where));
        return list;
      }
      case FieldKind::List: return nullptr;
    }
    return nullptr;
  }

  // An empty list is written too, so that loading clears any entries the class starts with.
  Json FieldJson(const FieldInfo& f, const std::string& where) {
    if (!f.list) return SlotJson(f.slot, f.address, where);
    Json a = Json::array();
    std::size_t n = f.listSize(f.address);
    for (std::size_t i = 0; i < n; ++i) a.push_back(SlotJson(f.slot, f.listAt(f.address, i), where));
    return a;
  }

  // Active state, tag, layer and transform are written only when they differ from the usual value.
  // Component fields are written in full, since nothing here knows a class's defaults.
  Json ObjectJson(const GameObject& o) {
    Json j;
    j["name"] = o.name();
    if (!o.activeSelf()) j["active"] = false;
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (o.layer() != 0) j["layer"] = o.layer();
    const Transform* t = o.transform();
    Json tj = Json::object();
    if (t->localPosition != glm::vec3(0)) tj["position"] = VecJson(&t->localPosition.x, 3);
    if (t->localRotation != glm::quat(1, 0, 0, 0)) {
      // Three Euler degrees, which ApplyTransform turns back into a quaternion.
      glm::vec3 e = t->localEulerAngles();
      tj["rotation"] = VecJson(&e.x, 3);
    }
    if (t->localScale != glm::vec3(1)) tj["scale"] = VecJson(&t->localScale.x, 3);
    if (!tj.empty()) j["transform"] = tj;
    if (auto* r = o.GetComponent<RectTransform>()) {
      Json rj;
      rj["anchorMin"] = VecJson(&r->anchorMin.x, 2);
      rj["anchorMax"] = VecJson(&r->anchorMax.x, 2);
      rj["pivot"] = VecJson(&r->pivot.x, 2);
      rj["position"] = VecJson(&r->anchoredPosition.x, 2);
      rj["size"] = VecJson(&r->sizeDelta.x, 2);
      j["rect"] = rj;
    }
    Json comps = Json::array();
    std::string where = ObjectPath(o);
    for (auto& c : o.components()) {
      // These two have their own keys, "transform" and "rect", and ApplyComponent rejects a
      // component named Transform.
      if (dynamic_cast<const Transform*>(c.get()) || dynamic_cast<const RectTransform*>(c.get())) continue;
      Json cj;
      cj["class"] = std::string(c->ClassName());
      if (!c->enabled()) cj["enabled"] = false;
      for (auto& f : c->fields().all()) cj[f.name] = FieldJson(f, where + " " + std::string(c->ClassName()) + "." + f.name);
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    Json kids = Json::array();
    // An object waiting to be destroyed would otherwise come back when the scene is loaded.
    for (Transform* c : t->children())
      if (!c->gameObject()->destroyQueued()) kids.push_back(ObjectJson(*c->gameObject()));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
  }
};

// Two-space indentation, with lists of plain values kept on one line ("size": [360, 100]).
void Print(const Json& j, int indent, std::string& out) {
  auto pad = [&](int n) { out.append(std::size_t(n), ' '); };
  auto flat = [](const Json& a) {
    for (auto& x : a)
      if (x.is_structured()) return false;
    return true;
  };
  if (j.is_object()) {
    if (j.empty()) { out += "{}"; return; }
    out += "{\n";
    bool first = true;
    for (auto& [k, v] : j.items()) {
      if (!first) out += ",\n";
      first = false;
      pad(indent + 2);
      out += Json(k).dump() + ": ";
      // The value continues on its key's line, so the indent affects only its inner lines and
      // closing bracket.
      Print(v, indent + 2, out);
    }
    out += "\n";
    pad(indent);
    out += "}";
  } else if (j.is_array()) {
    if (j.empty()) { out += "[]"; return; }
    if (flat(j)) {
      out += "[";
      for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
      out += "]";
      return;
    }
    out += "[\n";
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (i) out += ",\n";
      pad(indent + 2);
      Print(j[i], indent + 2, out);
    }
    out += "\n";
    pad(indent);
    out += "]";
  } else {
    out += j.dump();
  }
}

}  // namespace

// Null roots are skipped. Warnings are added to the caller's list without clearing it.
std::string WriteSceneText(const std::vector<GameObject*>& roots, std::vector<std::string>* warnings) {
  Writer w{roots, warnings};
  Json doc;
  doc["version"] = 1;
  Json objects = Json::array();
  for (GameObject* r : roots)
    if (r) objects.push_back(w.ObjectJson(*r));
  doc["objects"] = std::move(objects);
  std::string out;
  Print(doc, 0, out);
  out += "\n";
  return out;
}

// Returns the error text, empty on success. The scene text is complete before the file is opened,
// so an exception while building it leaves an existing file untouched.
std::string WriteSceneFile(const std::filesystem::path& path, const std::vector<GameObject*>& roots, std::vector<std::string>* warnings) {
  std::string text = WriteSceneText(roots, warnings);
  std::error_code ec;
  // The error code is not read: if the folder could not be made, opening the file fails next and
  // gives the message.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return fmt::format("{}: cannot write the file", path.string());
  out << text;
  // Closing writes the last buffered bytes, so the test after it also catches a disk that fills up
  // at the end.
  out.close();
  if (!out) return fmt::format("{}: writing failed", path.string());
  return {};
}

}  // namespace tv
