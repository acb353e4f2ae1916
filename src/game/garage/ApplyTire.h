#pragma once
// One tyre tread of the tyre grid: puts its textures on the shared tyre material and leaves it
// pending.
#include <memory>

#include "game/data/VehicleData.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class ApplyTire : public Component {
 public:
  int Tire_index = 0;
  int Price = 0;  // cash
  Ref<Button> btn;
  std::shared_ptr<VehicleData> vehicleData;

  void OnCreate() override;
  void RegisterOperations() override {
    Field("Tire_index", &ApplyTire::Tire_index);
    Field("Price", &ApplyTire::Price);
    Field("btn", &ApplyTire::btn);
    Op("ApplyTires", &ApplyTire::ApplyTires);
  }
  void ApplyTires();
};

}  // namespace tv
