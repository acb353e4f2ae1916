#pragma once
// One corner of a bay: keeps its flag in the bay's record while the player's car is inside.
#include "platform/core/Component.h"

namespace tv {

class ParkingManager;

class ParkingTrigger : public Component {
 public:
  int tNum = 1;  // corner 1..4
  Ref<ParkingManager> tManager;

  void RegisterOperations() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace tv
