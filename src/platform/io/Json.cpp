#include "platform/io/Json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/io/AtomicFile.h"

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

IoResult<OrderedJson> ParseJson(std::string_view text) {
  try {
    return IoResult<OrderedJson>::Success(OrderedJson::parse(text.begin(), text.end()));
  } catch (const std::exception& e) {  // a parse error, or memory running out on a huge text
    return IoResult<OrderedJson>::Failure(fmt::format("not valid JSON: {}", e.what()),
                                          std::make_error_code(std::errc::illegal_byte_sequence));
  }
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

std::optional<OrderedJson> ReadJsonObjectFile(const std::filesystem::path& file, Log& log, JsonFileReport report,
                                              uintmax_t maxBytes) {
  auto fail = [&](const std::string& why) {
    log.Warningf("{}: {}{}{}", report.source, why, report.fallback.empty() ? "" : "; ", report.fallback);
    return std::nullopt;
  };
  std::error_code ec;
  if (auto size = std::filesystem::file_size(file, ec); !ec && size > maxBytes)
    return fail(fmt::format("{} is {} bytes, more than the {} a JSON file may hold; not read", file.string(), size, maxBytes));
  auto bytes = ReadFile(file);
  if (!bytes) return fail(fmt::format("cannot read {}: {}", file.string(), bytes.Error()));
  auto json = ParseJson(bytes.Value());
  if (!json) return fail(fmt::format("{} is not a JSON object: {}", file.string(), json.Error()));
  if (!json.Value().is_object())
    return fail(fmt::format("{} is not a JSON object: it holds {}", file.string(), Describe(json.Value())));
  return std::move(json).Value();
}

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

bool JsonMemberReader::Read(std::string_view member, double& out) {
  const OrderedJson* v = Find(member);
  if (!v) return false;
  if (!v->is_number() || !std::isfinite(v->get<double>())) {
    Reject(member, *v, "a number");
    return false;
  }
  out = v->get<double>();
  return true;
}

bool JsonMemberReader::Read(std::string_view member, std::vector<std::string>& out) {
  const OrderedJson* v = Find(member);
  if (!v) return false;
  if (!v->is_array()) {
    Reject(member, *v, "an array of strings");
    return false;
  }
  std::vector<std::string> texts;
  for (const OrderedJson& entry : *v) {
    if (entry.is_string()) {
      texts.push_back(entry.get<std::string>());
      continue;
    }
    problems_.push_back({std::string(member), fmt::format("holds {}, expected strings", Describe(entry))});
    if (log_) log_->Warningf("{}: member \"{}\" holds {}, expected strings; skipped it", context_, member, Describe(entry));
  }
  out = std::move(texts);
  return true;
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
