#pragma once
// The more-info sheet of the car on show: maker, top speed, torque, gearbox, mileage and class.
#include <memory>

#include "game/data/VehicleData.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

class VehicleComplete_info : public Component {
 public:
  Ref<Image> vehicle_icon, stars_icon;
  Ref<Text> name_Txt, maker_Text, classType_Txt, topSpeed_Txt, maxTorque_Txt, transmissionType_Txt, mileage_Txt;
  std::shared_ptr<VehicleData> vehicleData;

  inline static Ref<VehicleComplete_info> instance;

  void OnStart() override { SetInstance(instance); }
  void RegisterOperations() override { Op("ShowCompleteVehicleInfo", &VehicleComplete_info::ShowCompleteVehicleInfo); }
  void ShowCompleteVehicleInfo();
};

}  // namespace tv
