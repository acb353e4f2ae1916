#pragma once
// One rim of the rim grid: fits it on the car on show at the pending width and leaves it pending.
#include <memory>

#include "game/data/GarageData.h"
#include "platform/vehicle/VehicleController.h"
#include "game/data/VehicleData.h"
#include "game/data/VehicleDataManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class ApplyWheels : public Component {
 public:
  int wheel_index = 0;
  int Price = 0;  // cash
  Ref<Button> btn;
  Ref<VehicleController> car;
  Ref<GameObject> wheel;
  std::shared_ptr<GarageData> garageData;
  std::shared_ptr<VehicleData> vehicleData;
  Ref<VehicleDataManager> vehicleDataManager;

  void OnCreate() override;
  void RegisterOperations() override {
    Field("wheel_index", &ApplyWheels::wheel_index);
    Field("Price", &ApplyWheels::Price);
    Field("btn", &ApplyWheels::btn);
    Op("ChangeWheels", &ApplyWheels::ChangeWheels);
  }
  void ChangeWheels();
};

}  // namespace tv
