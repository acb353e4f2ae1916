/*
 * Holds a scene object's identity, active state and components, and the templates that add and
 * find components by type. AddComponent works out at compile time what the World needs to know
 * about a class, namely its hooks, its registry and how to clone it, and hands that to
 * AttachComponent with the new instance. Searches skip components queued for destruction and walk
 * the Transform tree to reach children and parents. The World is a friend and maintains the
 * private state.
 */
#pragma once
// GameObject: a named node of a scene with a Transform and components. Objects are created by
// the World (World::CreateObject, World::Instantiate) and destroyed at the end of a frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace tv {

using SceneId = int;
// Negative, so it stays apart from the default scene id 0.
constexpr SceneId kPersistentScene = -1;  // lives through scene changes

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Changes only this object's own flag; the World then updates the resulting state. Setting the
  // value it already has does nothing.
  void SetActive(bool on);

  Transform* transform() const { return transform_; }
  World& world() const { return *world_; }
  SceneId scene() const { return scene_; }
  bool destroyQueued() const { return destroyQueued_; }

  template <class T>
  T* AddComponent();
  // dynamic_cast also matches derived classes, so asking for a base returns the first attached
  // component that derives from it, or null.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Includes components already queued for destruction, unlike the searches above.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* FindComponentByClass(std::string_view className) const;

  // Calls the named operation on every component that has it; false when none does.
  bool SendMessage(std::string_view operation, const Value& arg = {});

 private:
  friend class World;
  friend class Component;
  Component* AttachComponent(std::unique_ptr<Component> c, uint8_t hooks, int16_t registry,
                             std::unique_ptr<Component> (*cloner)(const Component&));

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Starts false although activeSelf_ starts true: an object does not count as active until this
  // flag is set for it.
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool awakened_ = false;  // components have been offered their OnCreate
  SceneId scene_ = 0;
  uint64_t seq_ = 0;           // creation order, for registries
  uint32_t attachCount_ = 0;  // components attached so far
  // Not owned: it points into components_ and stays null until a Transform is attached. The first
  // one attached is kept.
  Transform* transform_ = nullptr;
  // Owns the components, in the order they were attached; searches return the first match in that
  // order.
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {

int16_t NewRegistryId();
// A class that names `using RegistryBase = Base;` is listed, with every class derived from it,
// in the World's registry of Base while active and enabled (World::Registered<Base>()).
template <class B>
int16_t RegistryIdOf() {
  // One static per Base, so the id is drawn on first use and every class naming the same base
  // shares it.
  static const int16_t id = NewRegistryId();
  return id;
}
template <class T>
int16_t RegistryOf() {
  // A derived class inherits the RegistryBase name, so it lands in the registry of its base
  // without declaring anything.
  if constexpr (requires { typename T::RegistryBase; }) return RegistryIdOf<typename T::RegistryBase>();
  else return -1;
}
template <class T>
constexpr uint8_t HookMaskOf() {
  uint8_t m = 0;
  // The type of &T::OnFrame names the class that declares the function. It stays a Component
  // member pointer unless T or a class in between overrides it, so a difference means there is a
  // hook to call. A class overriding OnFrame alone gets just hook::Frame.
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= hook::Frame;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) m |= hook::LateFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= hook::PhysicsStep;
  return m;
}
template <class T>
std::unique_ptr<Component> CloneAs(const Component& c) {
  // The cast is unchecked, so c must really be a T; AddComponent pairs each instance with the
  // cloner of its own type. A type that cannot be copied yields null.
  if constexpr (std::is_copy_constructible_v<T>) return std::make_unique<T>(static_cast<const T&>(c));
  else return nullptr;
}
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from tv::Component");
  // The downcast is sound because AttachComponent returns the very instance made here.
  return static_cast<T*>(
      AttachComponent(std::make_unique<T>(), detail::HookMaskOf<T>(), detail::RegistryOf<T>(), &detail::CloneAs<T>));
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // The object itself is checked before its children, and a whole branch is searched before the
  // next sibling.
  if (includeInactive || activeInHierarchy_)
    if (auto* c = GetComponent<T>()) return c;
  // Children are visited even when this object is inactive; each one tests its own
  // activeInHierarchy_.
  for (Transform* child : transform_->children())
    if (auto* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
  return nullptr;
}

// Same order as GetComponentInChildren, an object before its children, but it gathers every match.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (includeInactive || activeInHierarchy_)
    for (auto* c : GetComponents<T>()) out.push_back(c);
  for (Transform* child : transform_->children()) {
    auto sub = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Begins with this object, so its own component wins over a parent's. Active state plays no part
  // on the way up.
  for (Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

// These forwards are defined here because GameObject must be complete. They use owner_, which
// AttachComponent sets, so they cannot be called from a component's constructor.
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const { return owner_->GetComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace tv

#include "platform/core/FieldsDetail.h"
