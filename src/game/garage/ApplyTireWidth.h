#pragma once
// The tyre-width slider (steps 0..3): previews the width on the fitted wheels, prices it and
// leaves it pending for the rim or tyre purchase.
#include <memory>
#include <vector>

#include "game/data/GarageData.h"
#include "platform/vehicle/VehicleController.h"
#include "game/data/VehicleData.h"
#include "game/data/VehicleDataManager.h"
#include "platform/core/Component.h"
#include "platform/ui/Slider.h"

namespace tv {

class ApplyTireWidth : public Component {
 public:
  int tireWidth_index = 0;
  std::vector<int> Prices;  // cash, one per width step
  Ref<Slider> slider;
  Ref<VehicleController> car;
  std::shared_ptr<GarageData> garageData;
  std::shared_ptr<VehicleData> vehicleData;
  Ref<VehicleDataManager> vehicleDataManager;
  int currentWheelWidthPrice = 0;

  inline static Ref<ApplyTireWidth> instance;

  void OnCreate() override;
  void OnEnable() override { SetInstance(instance); }
  void RegisterOperations() override;

  void ChangeWidth();
  void SaveWidth();
  void DisableAllTireWidthSelections();

 private:
  int Step() const;
};

}  // namespace tv
