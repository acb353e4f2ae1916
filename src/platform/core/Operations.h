#pragma once
// Named operations of a component: what buttons, messages, Invoke and the script driver call.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Value.h"

namespace tv {

struct Operation {
  std::string name;
  ParamType param = ParamType::None;
  std::function<void(const Value&)> call;  // receives a value already converted to `param`
};

template <class A>
constexpr ParamType ParamTypeOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>) return ParamType::Int;
  else if constexpr (std::is_same_v<D, float>) return ParamType::Float;
  else if constexpr (std::is_same_v<D, bool>) return ParamType::Bool;
  else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ParamType::String;
  else static_assert(sizeof(A) == 0, "operation parameters are int, float, bool or text");
}

class Operations {
 public:
  const Operation* Find(std::string_view name) const {
    for (auto& op : ops_)
      if (op.name == name) return &op;
    return nullptr;
  }
  const std::vector<Operation>& all() const { return ops_; }

  // Adds (or replaces) an operation bound to `self`'s member function of none or one parameter.
  template <class C, class R>
  void Add(std::string name, C* self, R (C::*fn)()) {
    Put(Operation{std::move(name), ParamType::None, [self, fn](const Value&) { (self->*fn)(); }});
  }
  template <class C, class R, class A>
  void Add(std::string name, C* self, R (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    Put(Operation{std::move(name), ParamTypeOf<Arg>(), [self, fn](const Value& v) {
                    if constexpr (std::is_same_v<Arg, std::string_view>) (self->*fn)(std::string_view(std::get<std::string>(v)));
                    else (self->*fn)(std::get<Arg>(v));
                  }});
  }

  // A free-form operation (a lambda) with an explicit parameter type.
  void AddFunction(std::string name, ParamType param, std::function<void(const Value&)> call) {
    Put(Operation{std::move(name), param, std::move(call)});
  }

  void Clear() { ops_.clear(); }

 private:
  void Put(Operation op) {
    for (auto& o : ops_)
      if (o.name == op.name) { o = std::move(op); return; }
    ops_.push_back(std::move(op));
  }
  std::vector<Operation> ops_;
};

}  // namespace tv
