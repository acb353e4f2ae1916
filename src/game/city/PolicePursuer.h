#pragma once
// A police car of the chase: its AI driver stands until the city controller lets the chase
// start, then hunts the player's car through the streets.
#include "platform/core/Component.h"

namespace tv {

class PolicePursuer : public Component {
 public:
  float chaseSpeed = 150;  // km/h the driver aims for on a straight
  void OnFrame() override;
  void RegisterOperations() override { Field("chaseSpeed", &PolicePursuer::chaseSpeed); }
};

}  // namespace tv
