#pragma once
// The four part markers' actions: open or shut the matching part of the car on show.
#include "game/garage/VehicleParts.h"
#include "platform/core/Component.h"

namespace tv {

class VehicleSelection;

class DoorsHandler : public Component {
 public:
  Ref<VehicleSelection> vehicleSelection;

  void RegisterOperations() override;
  void LeftDoorBtn() { Open(&VehicleParts::leftDoorModel); }
  void RightDoorBtn() { Open(&VehicleParts::rightDoorModel); }
  void TrunkBtn() { Open(&VehicleParts::trunkModel); }
  void HoodBtn() { Open(&VehicleParts::hoodModel); }

 private:
  void Open(Ref<GameObject> VehicleParts::*part);
};

}  // namespace tv
