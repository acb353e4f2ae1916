#include "platform/io/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace tv {

namespace {

// Our own writer instead of OrderedJson::dump: nlohmann prints doubles with Grisu2, which is not
// always shortest (about one float value in 700 between 0.001 and 1000 came out with 17 digits,
// e.g. 0.0010036247999999999). std::to_chars(double) is exact-shortest.
constexpr int kMaxDepth = 512;

void AppendFloat(std::string& out, double value) {
  // NaN and infinities have no JSON form; print them as nlohmann does.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  std::string_view digits(text, size_t(written.ptr - text));
  out += digits;
  // Keep a whole-valued float a float when read back (1.0, not 1).
  if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

template <class Int>
void AppendInteger(std::string& out, Int value) {
  char text[24];
  auto written = std::to_chars(text, text + sizeof text, value);
  out.append(text, written.ptr);
}

// Printable ASCII other than the quote and backslash is written as it stands.
bool NeedsEscaping(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7e || c == '"' || c == '\\') return true;
  }
  return false;
}

// Throws nlohmann's type_error on invalid UTF-8, turned into a failure by DumpJsonLine. Plain text
// (nearly every key and value) skips the round trip through a JSON value.
void AppendString(std::string& out, std::string_view text) {
  if (!NeedsEscaping(text)) {
    out += '"';
    out += text;
    out += '"';
    return;
  }
  out += OrderedJson(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

bool Append(std::string& out, const OrderedJson& value, int depth, std::string& error) {
  if (depth > kMaxDepth) {
    error = fmt::format("nested deeper than {} levels", kMaxDepth);
    return false;
  }
  switch (value.type()) {
    case OrderedJson::value_t::null: out += "null"; return true;
    case OrderedJson::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return true;
    case OrderedJson::value_t::number_integer: AppendInteger(out, value.get<int64_t>()); return true;
    case OrderedJson::value_t::number_unsigned: AppendInteger(out, value.get<uint64_t>()); return true;
    case OrderedJson::value_t::number_float: AppendFloat(out, value.get<double>()); return true;
    case OrderedJson::value_t::string: AppendString(out, value.get_ref<const std::string&>()); return true;
    case OrderedJson::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& item : value) {
        if (!first) out += ',';
        first = false;
        if (!Append(out, item, depth + 1, error)) return false;
      }
      out += ']';
      return true;
    }
    case OrderedJson::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.items()) {
        if (!first) out += ',';
        first = false;
        AppendString(out, key);
        out += ':';
        if (!Append(out, item, depth + 1, error)) return false;
      }
      out += '}';
      return true;
    }
    case OrderedJson::value_t::binary:
    case OrderedJson::value_t::discarded: break;
  }
  error = fmt::format("a {} value has no JSON text", value.type_name());
  return false;
}

}  // namespace

IoResult<std::string> DumpJsonLine(const OrderedJson& value) {
  std::string out;
  std::string error;
  try {
    if (Append(out, value, 0, error)) return IoResult<std::string>::Success(std::move(out));
  } catch (const std::exception& e) {
    error = e.what();
  }
  return IoResult<std::string>::Failure(fmt::format("cannot write JSON: {}", error));
}

namespace {

// Builds the same value nlohmann's own parser builds, with its rule for a repeated key (the last
// value wins, at the first one's place), but finds keys by a plain comparison, moves the key
// strings in and makes room for a save record's members at once: nlohmann's ordered_map insert
// copied every key and regrew the member list about seven times per record.
class OrderedDomBuilder {
 public:
  using string_t = OrderedJson::string_t;
  using binary_t = OrderedJson::binary_t;

  explicit OrderedDomBuilder(OrderedJson& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(OrderedJson::number_integer_t v) { return Put(v); }
  bool number_unsigned(OrderedJson::number_unsigned_t v) { return Put(v); }
  bool number_float(OrderedJson::number_float_t v, const string_t&) { return Put(v); }
  bool string(string_t& v) { return Put(std::move(v)); }
  bool binary(binary_t& v) { return Put(std::move(v)); }

  bool start_object(std::size_t) {
    OrderedJson* object = Place(OrderedJson::value_t::object);
    object->get_ref<OrderedJson::object_t&>().reserve(stack_.empty() ? 48 : 4);
    stack_.push_back(object);
    return true;
  }
  bool key(string_t& name) {
    auto& members = stack_.back()->get_ref<OrderedJson::object_t&>();
    for (auto& member : members)
      if (member.first == name) {
        element_ = &member.second;
        return true;
      }
    members.emplace_back(std::move(name), nullptr);
    element_ = &members.back().second;
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    stack_.push_back(Place(OrderedJson::value_t::array));
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& Error() const { return error_; }

 private:
  template <class V>
  OrderedJson* Place(V&& v) {
    if (stack_.empty()) {
      root_ = OrderedJson(std::forward<V>(v));
      return &root_;
    }
    OrderedJson* top = stack_.back();
    if (top->is_array()) {
      auto& items = top->get_ref<OrderedJson::array_t&>();
      items.emplace_back(std::forward<V>(v));
      return &items.back();
    }
    *element_ = OrderedJson(std::forward<V>(v));
    return element_;
  }
  template <class V>
  bool Put(V&& v) {
    Place(std::forward<V>(v));
    return true;
  }

  OrderedJson& root_;
  std::vector<OrderedJson*> stack_;
  OrderedJson* element_ = nullptr;
  std::string error_;
};

// A quick reader for the text our own writers produce: printable-ASCII strings without escapes,
// plain numbers, shallow nesting. Anything else (escapes, UTF-8, a number it cannot convert
// exactly as nlohmann would, any error) makes it give up, and the full parser reads the text.
// What it accepts it builds exactly as the full parser would.
class PlainJsonReader {
 public:
  explicit PlainJsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Read(OrderedJson& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  static constexpr int kMaxDepth = 32;

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  bool At(char c) const { return p_ < end_ && *p_ == c; }
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  void SkipDigits() {
    while (p_ < end_ && IsDigit(*p_)) ++p_;
  }
  bool Word(std::string_view word) {
    if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool String(std::string& out) {
    const char* start = ++p_;
    for (; p_ < end_; ++p_) {
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out.assign(start, p_);
        ++p_;
        return true;
      }
      if (c < 0x20 || c > 0x7e || c == '\\') return false;
    }
    return false;
  }

  bool Number(OrderedJson& out) {
    const char* start = p_;
    bool negative = At('-');
    if (negative) ++p_;
    if (At('0')) ++p_;
    else if (p_ < end_ && IsDigit(*p_)) SkipDigits();
    else return false;
    bool fractional = false;
    if (At('.')) {
      fractional = true;
      ++p_;
      if (!(p_ < end_ && IsDigit(*p_))) return false;
      SkipDigits();
    }
    if (At('e') || At('E')) {
      fractional = true;
      ++p_;
      if (At('+') || At('-')) ++p_;
      if (!(p_ < end_ && IsDigit(*p_))) return false;
      SkipDigits();
    }
    // nlohmann: a negative integer is signed, any other integer unsigned, too large ones become
    // doubles (left to it, as are doubles that do not convert cleanly).
    if (!fractional) {
      if (negative) {
        int64_t v = 0;
        auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = v;
      } else {
        uint64_t v = 0;
        auto r = std::from_chars(start, p_, v);
        if (r.ec != std::errc() || r.ptr != p_) return false;
        out = v;
      }
      return true;
    }
    double v = 0;
    auto r = std::from_chars(start, p_, v);
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  bool Object(OrderedJson& out, int depth) {
    ++p_;
    out = OrderedJson::object();
    auto& members = out.get_ref<OrderedJson::object_t&>();
    members.reserve(depth == 0 ? 48 : 4);
    SkipSpace();
    if (At('}')) {
      ++p_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (!At('"')) return false;
      std::string name;
      if (!String(name)) return false;
      SkipSpace();
      if (!At(':')) return false;
      ++p_;
      SkipSpace();
      // A repeated key: the last value, at the first one's place (as the full parser does).
      OrderedJson* slot = nullptr;
      for (auto& member : members)
        if (member.first == name) {
          slot = &member.second;
          break;
        }
      if (!slot) {
        members.emplace_back(std::move(name), nullptr);
        slot = &members.back().second;
      }
      if (!Value(*slot, depth + 1)) return false;
      SkipSpace();
      if (At(',')) {
        ++p_;
        continue;
      }
      if (!At('}')) return false;
      ++p_;
      return true;
    }
  }

  bool Array(OrderedJson& out, int depth) {
    ++p_;
    out = OrderedJson::array();
    auto& items = out.get_ref<OrderedJson::array_t&>();
    SkipSpace();
    if (At(']')) {
      ++p_;
      return true;
    }
    for (;;) {
      SkipSpace();
      items.emplace_back();
      if (!Value(items.back(), depth + 1)) return false;
      SkipSpace();
      if (At(',')) {
        ++p_;
        continue;
      }
      if (!At(']')) return false;
      ++p_;
      return true;
    }
  }

  bool Value(OrderedJson& out, int depth) {
    if (depth > kMaxDepth || p_ >= end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth);
      case '[': return Array(out, depth);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't': return Word("true") && (out = true, true);
      case 'f': return Word("false") && (out = false, true);
      case 'n': return Word("null") && (out = nullptr, true);
      default: return Number(out);
    }
  }

  const char* p_;
  const char* end_;
};

}  // namespace

IoResult<OrderedJson> ParseJson(std::string_view text) {
  OrderedJson value;
  OrderedDomBuilder builder(value);
  bool ok = false;
  try {
    if (PlainJsonReader(text).Read(value)) return IoResult<OrderedJson>::Success(std::move(value));
    ok = OrderedJson::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    return IoResult<OrderedJson>::Failure(fmt::format("not valid JSON: {}", e.what()),
                                          std::make_error_code(std::errc::illegal_byte_sequence));
  }
  if (!ok)
    return IoResult<OrderedJson>::Failure(fmt::format("not valid JSON: {}", builder.Error()),
                                          std::make_error_code(std::errc::illegal_byte_sequence));
  return IoResult<OrderedJson>::Success(std::move(value));
}

JsonObjectLineWriter::JsonObjectLineWriter(size_t expectedSize) {
  out_.reserve(expectedSize);
  out_ += '{';
}

void JsonObjectLineWriter::Key(std::string_view key) {
  if (!first_) out_ += ',';
  first_ = false;
  String(key);
  out_ += ':';
}

void JsonObjectLineWriter::String(std::string_view text) {
  if (!error_.empty()) return;
  try {
    AppendString(out_, text);
  } catch (const std::exception& e) {
    error_ = e.what();
  }
}

void JsonObjectLineWriter::Member(std::string_view key, bool value) {
  Key(key);
  out_ += value ? "true" : "false";
}

void JsonObjectLineWriter::Member(std::string_view key, int value) {
  Key(key);
  AppendInteger(out_, int64_t(value));
}

void JsonObjectLineWriter::Member(std::string_view key, float value) {
  Key(key);
  AppendFloat(out_, JsonFloat(value).get<double>());
}

void JsonObjectLineWriter::Member(std::string_view key, const std::string& value) {
  Key(key);
  String(value);
}

void JsonObjectLineWriter::BeginObject(std::string_view key) {
  Key(key);
  out_ += '{';
  first_ = true;
  ++depth_;
}

void JsonObjectLineWriter::EndObject() {
  out_ += '}';
  first_ = false;
  --depth_;
}

IoResult<std::string> JsonObjectLineWriter::Finish() {
  if (!error_.empty()) return IoResult<std::string>::Failure(fmt::format("cannot write JSON: {}", error_));
  while (depth_ > 0) EndObject();
  return IoResult<std::string>::Success(std::move(out_));
}

OrderedJson JsonFloat(float value) {
  if (!std::isfinite(value)) return OrderedJson(double(value));
  // The shortest text that reads back as the float, taken as a double: DumpJsonLine prints a
  // double's shortest text, which is then this text.
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  double nearest = double(value);
  std::from_chars(text, written.ptr, nearest);
  // Readers go text -> double -> float. For two floats of all 2^32 (+-7.038531e-26) that double
  // rounds to the neighbouring float: store the exact value then (17 digits, but exact).
  if (float(nearest) != value) nearest = double(value);
  return OrderedJson(nearest);
}

namespace {

// nlohmann calls every number "number"; a message about an int member needs to say which kind.
const char* Describe(const OrderedJson& value) {
  switch (value.type()) {
    case OrderedJson::value_t::null: return "null";
    case OrderedJson::value_t::boolean: return "a boolean";
    case OrderedJson::value_t::number_integer:
    case OrderedJson::value_t::number_unsigned: return "an integer";
    case OrderedJson::value_t::number_float: return "a fractional number";
    case OrderedJson::value_t::string: return "a string";
    case OrderedJson::value_t::array: return "an array";
    case OrderedJson::value_t::object: return "an object";
    default: return value.type_name();
  }
}

}  // namespace

JsonMemberReader::JsonMemberReader(const OrderedJson& object, std::string context, Log* log)
    : object_(object), context_(std::move(context)), log_(log) {
  if (!object_.is_object()) {
    problems_.push_back({"", fmt::format("is {}, expected an object", Describe(object_))});
    if (log_) log_->Warningf("{}: JSON is {}, expected an object; nothing read", context_, Describe(object_));
  }
}

const OrderedJson* JsonMemberReader::Find(std::string_view member) {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(member);
  if (it == object_.end()) {
    missing_.emplace_back(member);
    return nullptr;
  }
  return &*it;
}

void JsonMemberReader::Reject(std::string_view member, const OrderedJson& value, std::string_view expected) {
  problems_.push_back({std::string(member), fmt::format("is {}, expected {}", Describe(value), expected)});
  if (log_)
    log_->Warningf("{}: member \"{}\" is {}, expected {}; kept the current value", context_, member, Describe(value),
                   expected);
}

bool JsonMemberReader::Read(std::string_view member, bool& out) {
  const OrderedJson* v = Find(member);
  if (!v) return false;
  if (!v->is_boolean()) {
    Reject(member, *v, "a boolean");
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool JsonMemberReader::Read(std::string_view member, int& out) {
  const OrderedJson* v = Find(member);
  if (!v) return false;
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    if (u <= uint64_t(std::numeric_limits<int>::max())) {
      out = int(u);
      return true;
    }
  } else if (v->is_number_integer()) {
    auto i = v->get<int64_t>();
    if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
      out = int(i);
      return true;
    }
  }
  Reject(member, *v, "an integer in int range");
  return false;
}

bool JsonMemberReader::Read(std::string_view member, float& out) {
  const OrderedJson* v = Find(member);
  if (!v) return false;
  if (v->is_number()) {
    double d = v->get<double>();
    // The largest float prints as 3.4028235e+38, a little above it as a double, and still rounds
    // back to it; anything from the halfway point to the next power of two up would be an infinity.
    // (Converting an out-of-range double is undefined, hence the clamp.)
    constexpr double kRoundsToFloatMax = 0x1.ffffffp+127;
    constexpr float kFloatMax = std::numeric_limits<float>::max();
    if (std::isfinite(d) && std::fabs(d) < kRoundsToFloatMax) {
      out = std::fabs(d) > double(kFloatMax) ? (d < 0 ? -kFloatMax : kFloatMax) : float(d);
      return true;
    }
  }
  Reject(member, *v, "a number in float range");
  return false;
}

bool JsonMemberReader::Read(std::string_view member, std::string& out) {
  const OrderedJson* v = Find(member);
  if (!v) return false;
  if (!v->is_string()) {
    Reject(member, *v, "a string");
    return false;
  }
  out = v->get<std::string>();
  return true;
}

}  // namespace tv
