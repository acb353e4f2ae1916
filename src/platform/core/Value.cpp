/*
 * Converts operation arguments between text and typed forms. ConvertValue switches on the wanted
 * type, then on what the variant holds, and uses the parse helpers for text and ValueToText for
 * the way back. Text that does not parse gives nullopt, not a default value.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace tv {

const char* ParamTypeName(ParamType t) {
  switch (t) {
    case ParamType::None: return "none";
    case ParamType::Int: return "int";
    case ParamType::Float: return "float";
    case ParamType::Bool: return "bool";
    case ParamType::String: return "string";
  }
  return "?";
}

static std::optional<int> ParseInt(std::string_view s) {
  int v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The parse must end at the end of the text: "12a" stops at 'a' and fails, as does a number too
  // large for int.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

static std::optional<float> ParseFloat(std::string_view s) {
  float v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

std::optional<Value> ConvertValue(const Value& v, ParamType to) {
  switch (to) {
    case ParamType::None: return Value{};
    case ParamType::String:
      if (auto* s = std::get_if<std::string>(&v)) return *s;
      // An empty value is no text; ValueToText would have turned it into "".
      if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
      return ValueToText(v);
    // A float gives nullopt instead of being cut, and the text "2.5" fails because the parse stops
    // at the dot.
    case ParamType::Int:
      if (auto* i = std::get_if<int>(&v)) return *i;
      if (auto* b = std::get_if<bool>(&v)) return int(*b);
      if (auto* s = std::get_if<std::string>(&v)) {
        if (auto i = ParseInt(*s)) return *i;
      }
      return std::nullopt;
    case ParamType::Float:
      if (auto* f = std::get_if<float>(&v)) return *f;
      if (auto* i = std::get_if<int>(&v)) return float(*i);
      if (auto* s = std::get_if<std::string>(&v)) {
        if (auto f = ParseFloat(*s)) return *f;
      }
      return std::nullopt;
    case ParamType::Bool:
      if (auto* b = std::get_if<bool>(&v)) return *b;
      if (auto* i = std::get_if<int>(&v)) {
        // Only 0 and 1 count as a bool; 2 falls through to nullopt.
        if (*i == 0 || *i == 1) return *i == 1;
      }
      if (auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true" || *s == "1") return true;
        if (*s == "false" || *s == "0") return false;
      }
      return std::nullopt;
  }
  return std::nullopt;
}

Value ParseValueText(std::string_view text) {
  // Int goes first because "3" would parse as a float too. "3000000000" overflows int and becomes
  // a float; "true" stays text, which ConvertValue can still turn into a bool.
  if (auto i = ParseInt(text)) return *i;
  if (auto f = ParseFloat(text)) return *f;
  return std::string(text);
}

std::string ValueToText(const Value& v) {
  struct V {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int i) const { return std::to_string(i); }
    // fmt writes the shortest text that reads back as the same float: 0.1f gives "0.1", not
    // "0.100000".
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v);
}

}  // namespace tv
