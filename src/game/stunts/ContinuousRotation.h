#pragma once
// A spinning part: `speed` degrees per second about its own x axis if `x`, else y if `y`, else z
// if `z`, turned every physics step.
#include "platform/core/Component.h"

namespace tv {

class ContinuousRotation : public Component {
 public:
  float speed = 90;  // degrees per second
  bool x = false, y = false, z = false;

  void RegisterOperations() override;
  void OnPhysicsStep() override;
};

}  // namespace tv
