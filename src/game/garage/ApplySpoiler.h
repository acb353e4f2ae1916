#pragma once
// One spoiler of the spoiler grid: shows it on the car on show and leaves it pending.
#include <memory>

#include "game/data/VehicleData.h"
#include "game/data/VehicleDataManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class ApplySpoiler : public Component {
 public:
  int spoiler_index = 0;
  int Price = 0;  // cash
  Ref<Button> btn;
  std::shared_ptr<VehicleData> vehicleData;
  Ref<VehicleDataManager> vehicleDataManager;

  void OnCreate() override;
  // The grid serves every car: an item the car on show does not have cannot be pressed.
  void OnEnable() override;
  void RegisterOperations() override {
    Field("spoiler_index", &ApplySpoiler::spoiler_index);
    Field("Price", &ApplySpoiler::Price);
    Field("btn", &ApplySpoiler::btn);
    Op("ChangeSpoiler", &ApplySpoiler::ChangeSpoiler);
  }
  void ChangeSpoiler();
};

}  // namespace tv
