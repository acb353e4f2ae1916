#pragma once
// Component: behaviour attached to a GameObject. The engine calls its hooks by these rules:
//  OnCreate      once, when its object is first active in the hierarchy (built inactive: when shown)
//  OnEnable      each time it becomes active-and-enabled;  OnDisable  each time it stops being so
//  OnStart       once, before its first frame update (at the start of the next frame)
//  OnFrame / OnLateFrame   every frame while active and enabled
//  OnPhysicsStep every fixed step; trigger and collision hooks after the step
//  OnDestroy     at the end of the frame it was destroyed in, if OnCreate ran
// Fields are plain members; references to other objects are Refs, so copies made by
// Instantiate point inside the copy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Fields.h"
#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace tv {

class GameObject;
class Transform;
class World;
class Engine;
class Time;
class Log;
class Collider;   // physics layer
struct Collision;  // physics layer

namespace hook {
enum : uint8_t { Frame = 1, LateFrame = 2, PhysicsStep = 4 };
}

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies fields and the enabled flag, not identity or state
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  World& world() const;
  Engine& engine() const;
  const Time& time() const;
  Log& log() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return activeAndEnabled_; }
  // The class name as the script driver and messages see it ("Splash", "LoadingManager").
  std::string_view ClassName() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Timed sequences (see Coroutine.h).
  CoroutineHandle StartCoroutine(Task task);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Delayed calls of a named operation, in game time.
  void Invoke(std::string_view operation, float seconds);
  void InvokeRepeating(std::string_view operation, float seconds, float rate);
  bool IsInvoking(std::string_view operation) const;
  bool IsInvoking() const;
  void CancelInvoke(std::string_view operation);
  void CancelInvoke();

  Operations& operations() { return ops_; }
  const Operations& operations() const { return ops_; }
  // Fields registered by name (Fields.h): what scene files and set-field / expect-field reach.
  Fields& fields() { return fields_; }
  const Fields& fields() const { return fields_; }

  // Calls a named operation, converting the argument to its parameter type. False (and a
  // logged warning naming the problem) when it is missing or the argument does not convert.
  bool CallOperation(std::string_view name, const Value& arg = {});
  // The same on the loaded component of another class (World::FindComponentByClass), for a link
  // that cannot be typed: the class lives in a later layer or in no library. Every miss (no such
  // component, operation or argument) is a logged warning naming the class and the operation.
  bool CallOn(std::string_view className, std::string_view operation, const Value& arg = {});

  // Hooks: override the ones the component needs (public so the engine can tell which are used).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}

  // Fills the component's named operations and fields; called once per instance (copies too).
  virtual void RegisterOperations() {}

 protected:
  template <class C, class R>
  void Op(std::string name, R (C::*fn)()) { ops_.Add(std::move(name), static_cast<C*>(this), fn); }
  template <class C, class R, class A>
  void Op(std::string name, R (C::*fn)(A)) { ops_.Add(std::move(name), static_cast<C*>(this), fn); }

  // Registers a member as a named field (definition in FieldsDetail.h, via GameObject.h).
  template <class C, class M>
  void Field(std::string name, M C::*member);

  // Sets a class's static `instance` and tells the script driver which one is current.
  template <class T>
  void SetInstance(Ref<T>& slot) {
    slot = static_cast<T*>(this);
    NoteInstance();
  }

 private:
  friend class World;
  friend class GameObject;
  void NoteInstance();

  GameObject* owner_ = nullptr;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  // Registry membership (World::Registered): which registry, where in it, and the creation
  // order that registries keep (object first, then component).
  int16_t registry_ = -1;
  uint32_t registrySlot_ = 0;
  uint64_t order_ = 0;
  Operations ops_;
  Fields fields_;
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool activeAndEnabled_ = false;
  bool destroyQueued_ = false;
};

}  // namespace tv
