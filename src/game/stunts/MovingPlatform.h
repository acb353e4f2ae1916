#pragma once
// A trigger on a moving floor: the car that drives onto it rides with it (it becomes a child of
// the platform, so the platform's motion carries it while it keeps its own) until it leaves.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace tv {

class MovingPlatform : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace tv
