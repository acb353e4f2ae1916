#pragma once
// One skooper of the skooper grid: shows it on the car on show and leaves it pending.
#include <memory>

#include "game/data/VehicleData.h"
#include "game/data/VehicleDataManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class ApplySkoopers : public Component {
 public:
  int skooper_index = 0;
  int Price = 0;  // cash
  Ref<Button> btn;
  std::shared_ptr<VehicleData> vehicleData;
  Ref<VehicleDataManager> vehicleDataManager;

  void OnCreate() override;
  // The grid serves every car: an item the car on show does not have cannot be pressed.
  void OnEnable() override;
  void RegisterOperations() override {
    Field("skooper_index", &ApplySkoopers::skooper_index);
    Field("Price", &ApplySkoopers::Price);
    Field("btn", &ApplySkoopers::btn);
    Op("ChangeSkooper", &ApplySkoopers::ChangeSkooper);
  }
  void ChangeSkooper();
};

}  // namespace tv
