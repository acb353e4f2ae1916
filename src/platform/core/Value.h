#pragma once
// Arguments of named operations: what a button binding, a message or the script driver passes.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tv {

using Value = std::variant<std::monostate, int, float, bool, std::string>;

enum class ParamType { None, Int, Float, Bool, String };

const char* ParamTypeName(ParamType t);

// Converts a value to an operation's parameter type. Text converts when it parses whole
// ("3", "0.5", "true"); numbers convert between each other; nullopt when it cannot.
std::optional<Value> ConvertValue(const Value& v, ParamType to);

// Parses script text the way a typed argument is written: int, else float, else the text.
Value ParseValueText(std::string_view text);

std::string ValueToText(const Value& v);

}  // namespace tv
