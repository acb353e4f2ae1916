/*
 * Calls named operations on bound components first, then plain listeners, each in the order they
 * were added.
 */
#include "platform/core/Event.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

void Event::Bind(Component* target, std::string operation, Value argument) {
  bindings_.push_back(Binding{Ref<Component>(target), std::move(operation), std::move(argument), false});
}

void Event::BindValue(Component* target, std::string operation) {
  // The empty argument is never used: passValue makes Invoke send its own value.
  bindings_.push_back(Binding{Ref<Component>(target), std::move(operation), {}, true});
}

int Event::AddListener(std::function<void(const Value&)> fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  // Ids count up and are not reused after removal.
  return nextId_++;
}

int Event::AddListener(std::function<void()> fn) {
  return AddListener([f = std::move(fn)](const Value&) { f(); });
}

void Event::RemoveListener(int id) { std::erase_if(listeners_, [id](auto& l) { return l.first == id; }); }

void Event::Invoke(const Value& value) const {
  // Works on copies, so a callback may add or remove listeners; such changes show from the next
  // Invoke, and a listener removed midway is still called.
  auto bindings = bindings_;
  auto listeners = listeners_;
  for (auto& b : bindings) {
    Component* c = b.target.get();
    if (!c) continue;  // target destroyed: the binding is dead, as in a scene whose object is gone
    c->CallOperation(b.operation, b.passValue ? value : b.argument);
  }
  for (auto& [id, fn] : listeners) fn(value);
}

}  // namespace tv
