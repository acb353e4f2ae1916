#pragma once
// One vinyl of the vinyl grid: previews it on the player's car and leaves it pending.
#include <memory>

#include "game/data/VehicleData.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class ApplyBodyVisuals : public Component {
 public:
  int Vinyls_index = 0;
  int Price = 0;  // cash
  Ref<Button> btn;
  std::shared_ptr<VehicleData> vehicleData;

  void OnCreate() override;
  // The grid serves every car: an item the car on show does not have cannot be pressed.
  void OnEnable() override;
  void RegisterOperations() override {
    Field("Vinyls_index", &ApplyBodyVisuals::Vinyls_index);
    Field("Price", &ApplyBodyVisuals::Price);
    Field("btn", &ApplyBodyVisuals::btn);
    Op("ApplyVisuals", &ApplyBodyVisuals::ApplyVisuals);
  }
  void ApplyVisuals();
};

}  // namespace tv
