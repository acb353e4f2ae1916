#pragma once
// STAND-IN until the vehicle physics layer lands: just the parts of a vehicle controller the
// record manager touches (four wheel colliders with a radius, each with its wheel model). It
// simulates nothing. Replace uses of StandInVehicleController with the real controller.
#include <vector>

#include "platform/core/GameObject.h"

namespace tv {

class StandInWheelCollider : public Component {
 public:
  float radius = 0.35f;
  Ref<GameObject> wheelModel;  // the visible wheel this collider turns
};

class StandInVehicleController : public Component {
 public:
  Ref<StandInWheelCollider> FrontLeftWheelCollider;
  Ref<StandInWheelCollider> FrontRightWheelCollider;
  Ref<StandInWheelCollider> RearLeftWheelCollider;
  Ref<StandInWheelCollider> RearRightWheelCollider;

  // Every wheel collider of the vehicle, in its order (front left, front right, rear left, rear right).
  std::vector<StandInWheelCollider*> AllWheelColliders() const {
    std::vector<StandInWheelCollider*> out;
    for (auto* w : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), RearLeftWheelCollider.get(),
                    RearRightWheelCollider.get()})
      if (w) out.push_back(w);
    return out;
  }
};

}  // namespace tv
