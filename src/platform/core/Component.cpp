/*
 * Carries out a component's requests by passing them on: activation and lookups go to the world,
 * timed work to its scheduler, and named calls through the component's own operation table. The
 * world is reached through the owner, so the accessors, logging and timed calls need an owner to
 * be set first.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tv {

// Operations are bound to the instance that registered them, so the table is left empty here; a
// copied one would call into the original.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform* Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
Engine& Component::engine() const { return owner_->world().engine(); }
const Time& Component::time() const { return engine().time(); }
Log& Component::log() const { return engine().log(); }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before OnCreate, or once destruction is queued, only the flag changes and no hooks are asked
  // for.
  if (!owner_ || !created_ || destroyQueued_) return;
  // Enabling a component on a hidden object passes false, since both conditions must hold.
  world().SetActiveAndEnabled(this, on && owner_->activeInHierarchy());
}

std::string_view Component::ClassName() const {
  // Demangled once per type: "tv::game::Splash" -> "Splash".
  static std::unordered_map<std::type_index, std::string> names;
  auto key = std::type_index(typeid(*this));
  auto it = names.find(key);
  if (it == names.end()) {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    // If demangling fails, the raw type name serves instead; the demangled buffer is malloc'ed,
    // hence the free below.
    std::string full = status == 0 && d ? d : typeid(*this).name();
    std::free(d);
    auto pos = full.rfind("::");
    it = names.emplace(key, pos == std::string::npos ? full : full.substr(pos + 2)).first;
  }
  // Map entries keep their address when the table grows, so the returned view stays valid.
  return it->second;
}

CoroutineHandle Component::StartCoroutine(Task task) {
  // A refused task never runs: it was created suspended and is destroyed with the parameter. The
  // caller gets a handle with id 0, which tests false.
  if (!owner_ || !owner_->activeInHierarchy() || destroyQueued_) {
    log().Warningf("Coroutine couldn't be started because the game object '{}' is inactive", owner_ ? owner_->name() : "?");
    return {};
  }
  return world().scheduler().Start(this, std::move(task));
}

void Component::StopCoroutine(CoroutineHandle handle) {
  if (handle) world().scheduler().Stop(handle);
}

void Component::StopAllCoroutines() { world().scheduler().StopAll(this); }

void Component::Invoke(std::string_view operation, float seconds) {
  // The 0 stands where InvokeRepeating passes its rate: no repeat.
  world().scheduler().Invoke(this, operation, seconds, 0);
}
void Component::InvokeRepeating(std::string_view operation, float seconds, float rate) {
  world().scheduler().Invoke(this, operation, seconds, rate);
}
bool Component::IsInvoking(std::string_view operation) const { return world().scheduler().IsInvoking(this, operation); }
// An empty name stands for every operation, here and in CancelInvoke below.
bool Component::IsInvoking() const { return world().scheduler().IsInvoking(this, {}); }
void Component::CancelInvoke(std::string_view operation) { world().scheduler().CancelInvoke(this, operation); }
void Component::CancelInvoke() { world().scheduler().CancelInvoke(this, {}); }

bool Component::CallOperation(std::string_view name, const Value& arg) {
  const Operation* op = ops_.Find(name);
  if (!op) {
    log().Warningf("{} has no operation '{}'", ClassName(), name);
    return false;
  }
  auto converted = ConvertValue(arg, op->param);
  if (!converted) {
    log().Warningf("{}.{} takes {}, got '{}'", ClassName(), name, ParamTypeName(op->param), ValueToText(arg));
    return false;
  }
  // Copy: the call may replace the operation table.
  auto call = op->call;
  call(*converted);
  // True means the operation was called; its own result is not passed on.
  return true;
}

bool Component::CallOn(std::string_view className, std::string_view operation, const Value& arg) {
  Component* target = world().FindComponentByClass(className);
  if (!target) {
    log().Warningf("{}: no {} loaded to call {}", ClassName(), className, operation);
    return false;
  }
  // The target converts the argument and logs its own misses, so those warnings carry its class
  // name rather than the caller's.
  return target->CallOperation(operation, arg);
}

void Component::NoteInstance() {
  if (owner_) world().NoteInstance(this);
}

}  // namespace tv
