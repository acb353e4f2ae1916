/*
 * Runs the non-template side of GameObject: numbering objects, switching them on and off,
 * attaching components and passing messages to them. The World takes over wherever active state or
 * waking is involved.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace tv {

namespace {
uint64_t objectCounter = 0;
int16_t registryCounter = 0;
}  // namespace

namespace detail {
// Ids count up from 0, which leaves -1 free to mean no registry.
int16_t NewRegistryId() { return registryCounter++; }
}  // namespace detail

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), seq_(++objectCounter) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  world_->UpdateActiveState(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, uint8_t hooks, int16_t registry,
                                       std::unique_ptr<Component> (*cloner)(const Component&)) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->hooks_ = hooks;
  raw->cloner_ = cloner;
  raw->registry_ = registry;
  // Orders components by object creation, then by attachment: the second component of object 2
  // gets 2 * 16777216 + 1 = 33554433. The mask keeps the attachment number out of the object's
  // bits.
  raw->order_ = (seq_ << 24) | (attachCount_++ & 0xFFFFFF);
  components_.push_back(std::move(c));
  // Runs after the owner is set and the component is stored, so registration code can already
  // reach its object.
  raw->RegisterOperations();
  if (!transform_) transform_ = dynamic_cast<Transform*>(raw);
  // Only for a component added to an object that is already awake and active; otherwise it is not
  // woken here.
  if (awakened_ && activeInHierarchy_ && !destroyQueued_) world_->AwakenComponent(raw);
  return raw;
}

Component* GameObject::FindComponentByClass(std::string_view className) const {
  for (auto& c : components_)
    if (!c->destroyQueued_ && c->ClassName() == className) return c.get();
  return nullptr;
}

bool GameObject::SendMessage(std::string_view operation, const Value& arg) {
  bool any = false;
  // Index loop: a receiver may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyQueued_ || !c->operations().Find(operation)) continue;
    any = true;
    c->CallOperation(operation, arg);
  }
  return any;
}

}  // namespace tv
