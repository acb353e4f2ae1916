#pragma once
// Holds a body's speed along its forward axis at a set value every physics step (the script
// driver's `drive`): the sideways and vertical motion stay the body's own.
#include "platform/core/Component.h"

namespace tv {

class CruiseControl : public Component {
 public:
  float targetKmh = 0;

  void OnPhysicsStep() override;
  void RegisterOperations() override;
};

}  // namespace tv
