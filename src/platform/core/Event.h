#pragma once
// An event with scene bindings (a target component's named operation, with a fixed argument or
// the event's own value) and runtime listeners. Bindings are copied with their object by
// Instantiate (their targets remapped); runtime listeners are not.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace tv {

class Component;

class Event {
 public:
  struct Binding {
    Ref<Component> target;
    std::string operation;
    Value argument;        // used when !passValue
    bool passValue = false;  // hand the event's value (a slider's value, a field's text) over
  };

  Event() = default;
  Event(const Event& o) : bindings_(o.bindings_) {}
  Event& operator=(const Event& o) {
    bindings_ = o.bindings_;
    return *this;
  }

  void Bind(Component* target, std::string operation, Value argument = {});
  void BindValue(Component* target, std::string operation);
  int AddListener(std::function<void(const Value&)> fn);
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  const std::vector<Binding>& bindings() const { return bindings_; }
  size_t listenerCount() const { return bindings_.size() + listeners_.size(); }

  // Bindings first, then listeners, each in the order added. Works on copies, so a handler
  // may change the event.
  void Invoke(const Value& value = {}) const;

 private:
  std::vector<Binding> bindings_;
  std::vector<std::pair<int, std::function<void(const Value&)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace tv
