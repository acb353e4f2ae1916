#pragma once
// Street furniture that breaks when the player's car hits it: the intact look and its collider
// go, a broken copy is left at `pos`, and 20 s of game time later the intact object is back.
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class MeshRenderer;

class BreakableBase : public Component {
 public:
  static constexpr float kBackAfter = 20;
  bool broken() const { return broken_; }
  void OnCollisionEnter(const Collision& c) override;

 protected:
  enum class Order { MeshFirst, CapsuleFirst };
  // What the concrete kind hides, disables and spawns.
  virtual std::vector<MeshRenderer*> Renderers() = 0;
  virtual Order DisableOrder() const = 0;
  virtual GameObject* BrokenTemplate() const = 0;
  virtual Transform* BrokenPose() const = 0;

 private:
  Task ComeBack(std::vector<MeshRenderer*> renderers);
  Collider* FirstCollider(Order order) const;
  bool broken_ = false;
};

class BreakableObjects_Chair : public BreakableBase {
 public:
  Ref<Transform> pos;
  Ref<GameObject> breakable_Chair;
  std::vector<Ref<MeshRenderer>> meshRenderers;  // empty: the renderers of its children
  void RegisterOperations() override;

 protected:
  std::vector<MeshRenderer*> Renderers() override;
  Order DisableOrder() const override { return Order::MeshFirst; }
  GameObject* BrokenTemplate() const override { return breakable_Chair.get(); }
  Transform* BrokenPose() const override { return pos.get(); }
};

class Breakable_BusStop : public BreakableBase {
 public:
  Ref<Transform> pos;
  Ref<GameObject> breakable_busStop;
  void RegisterOperations() override;

 protected:
  std::vector<MeshRenderer*> Renderers() override;
  Order DisableOrder() const override { return Order::MeshFirst; }
  GameObject* BrokenTemplate() const override { return breakable_busStop.get(); }
  Transform* BrokenPose() const override { return pos.get(); }
};

class Breakable_Trash : public BreakableBase {
 public:
  Ref<Transform> pos;
  Ref<GameObject> breakable_Trash;
  void RegisterOperations() override;

 protected:
  std::vector<MeshRenderer*> Renderers() override;
  Order DisableOrder() const override { return Order::CapsuleFirst; }
  GameObject* BrokenTemplate() const override { return breakable_Trash.get(); }
  Transform* BrokenPose() const override { return pos.get(); }
};

}  // namespace tv
