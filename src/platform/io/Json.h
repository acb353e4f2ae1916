#pragma once
// JSON helpers for the save files, on nlohmann's ordered_json (members stay in the order written).
//   - one-line dump and exception-free parse;
//   - JsonFloat: single-precision values print in their shortest float form (0.8889498, not the
//     17 digits of the widened double);
//   - JsonMemberReader: typed reads that keep the caller's value when a member is missing or has
//     the wrong type, and say which member it was (a partial file changes only what it holds).
#include "platform/core/Log.h"
#include "platform/io/IoResult.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tv {

using OrderedJson = nlohmann::ordered_json;

// Compact single-line text, no spaces, floats in their shortest form. Fails (instead of throwing)
// on strings that are not UTF-8, binary values and nesting deeper than 512.
IoResult<std::string> DumpJsonLine(const OrderedJson& value);

// The parsed value, or the parser's message.
IoResult<OrderedJson> ParseJson(std::string_view text);

// The largest JSON file read whole: content and settings files are far smaller.
inline constexpr uintmax_t kMaxJsonFileBytes = 4 * 1024 * 1024;

// How a JSON file's failure is told: who reads it ("Content", "Ads") and what the game does
// without it ("ads are off this run"; empty: the reader keeps its defaults).
struct JsonFileReport {
  std::string_view source = {};
  std::string_view fallback = {};
};

// Reads a file that holds one JSON object: the content and settings files the game ships. Every
// way it can fail is one logged warning naming the file and a nullopt, for which the caller keeps
// its defaults: no file or an unreadable one, one larger than `maxBytes`, text that is not JSON,
// JSON that is not an object. Members are then read with JsonMemberReader, which reports wrong
// types the same way.
std::optional<OrderedJson> ReadJsonObjectFile(const std::filesystem::path& file, Log& log, JsonFileReport report,
                                              uintmax_t maxBytes = kMaxJsonFileBytes);

// A number holding the double nearest to the shortest decimal that reads back as `value`, so the
// dumper prints that decimal. NaN and infinities have no JSON form: they print as null.
OrderedJson JsonFloat(float value);

// Writes one object member by member straight to text: the bytes DumpJsonLine prints for an object
// holding the same members in the same order, without building that object first (a save runs on
// the frame). Keys must be unique. Finish fails, like DumpJsonLine, on a string that is not UTF-8.
class JsonObjectLineWriter {
 public:
  explicit JsonObjectLineWriter(size_t expectedSize = 0);

  void Member(std::string_view key, bool value);
  void Member(std::string_view key, int value);
  void Member(std::string_view key, float value);  // printed as JsonFloat prints it
  void Member(std::string_view key, const std::string& value);
  // A nested object; its members follow until EndObject.
  void BeginObject(std::string_view key);
  void EndObject();

  IoResult<std::string> Finish();

 private:
  void Key(std::string_view key);
  void String(std::string_view text);

  std::string out_;
  std::string error_;
  bool first_ = true;
  int depth_ = 1;
};

class JsonMemberReader {
 public:
  struct Problem {
    std::string member;
    std::string reason;
  };

  // `context` names the source in messages (e.g. the file path). With a log, every wrong-typed
  // member is written as a warning; missing members are expected in older files and only counted.
  JsonMemberReader(const OrderedJson& object, std::string context, Log* log = nullptr);

  // Each returns true when `out` was set; otherwise `out` keeps its value.
  bool Read(std::string_view member, bool& out);
  bool Read(std::string_view member, int& out);  // a JSON integer within int range
  bool Read(std::string_view member, float& out);  // any JSON number within float range
  bool Read(std::string_view member, double& out);  // any finite JSON number
  bool Read(std::string_view member, std::string& out);
  // A list of texts: a member that is not a list keeps `out`; an entry that is not a text is
  // skipped. Both are warned about.
  bool Read(std::string_view member, std::vector<std::string>& out);

  // Enumerations are stored as their integer value. The value is not range-checked: callers decide
  // what an unknown member means.
  template <class E>
    requires std::is_enum_v<E>
  bool ReadEnum(std::string_view member, E& out) {
    int raw = 0;
    if (!Read(member, raw)) return false;
    out = static_cast<E>(raw);
    return true;
  }

  bool IsObject() const { return object_.is_object(); }
  const std::vector<std::string>& Missing() const { return missing_; }
  const std::vector<Problem>& Problems() const { return problems_; }

 private:
  const OrderedJson* Find(std::string_view member);
  void Reject(std::string_view member, const OrderedJson& value, std::string_view expected);

  const OrderedJson& object_;
  std::string context_;
  Log* log_;
  std::vector<std::string> missing_;
  std::vector<Problem> problems_;
};

}  // namespace tv
