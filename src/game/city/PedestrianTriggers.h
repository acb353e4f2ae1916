#pragma once
// The triggers a walking pedestrian carries: a voice line when the player's car comes at it at
// 20 km/h or more, and the run-over that swaps the walker for a ragdoll.
#include "platform/core/Component.h"

namespace tv {

class FemalePadestrian : public Component {
 public:
  int speed = 0;
  void OnTriggerEnter(Collider& other) override;
  void RegisterOperations() override { Field("speed", &FemalePadestrian::speed); }
};

class MalePadestrian : public Component {
 public:
  int speed = 0;
  void OnTriggerEnter(Collider& other) override;
  void RegisterOperations() override { Field("speed", &MalePadestrian::speed); }
};

class RagdollConverter : public Component {
 public:
  Ref<GameObject> Pedestrian;
  Ref<GameObject> Ragdoll;
  int speed = 0;
  void OnTriggerEnter(Collider& other) override;
  void RegisterOperations() override;
};

inline constexpr int kPedestrianReactKmh = 20;

}  // namespace tv
