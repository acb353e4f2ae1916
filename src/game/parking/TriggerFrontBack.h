#pragma once
// The front or back end of a bay: its flag in the bay's record follows the player's car.
#include "platform/core/Component.h"

namespace tv {

class ParkingManager;

class TriggerFrontBack : public Component {
 public:
  enum class TriggerType { Front = 0, Back = 1 };
  Ref<ParkingManager> manager;
  TriggerType triggerType = TriggerType::Front;

  void RegisterOperations() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Set(bool on);
};

}  // namespace tv
