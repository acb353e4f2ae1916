#pragma once
// A volume (the ground under a jump, the void beside the track) that fails the stunt mission
// when the player's car touches it. It fires once until the controller re-arms it.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace tv {

class StuntsLevelFailed_Trigger : public Component {
 public:
  Ref<Collider> failCollider;
  bool triggeredThisFail = false;

  void RegisterOperations() override;
  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;
  void ResetTrigger();
};

}  // namespace tv
