/*
 * Declares the sheet as a component that holds references to its widgets and registers them, with
 * its one refresh operation, under string names.
 */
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
  // Replaced on each ShowCompleteVehicleInfo call, and null when that call found no current
  // record.
  std::shared_ptr<VehicleData> vehicleData;

  inline static Ref<VehicleComplete_info> instance;

  void OnStart() override { SetInstance(instance); }
  // The names are literals, so renaming a member does not rename its registered entry.
  void RegisterOperations() override {
    Field("vehicle_icon", &VehicleComplete_info::vehicle_icon);
    Field("stars_icon", &VehicleComplete_info::stars_icon);
    Field("name_Txt", &VehicleComplete_info::name_Txt);
    Field("maker_Text", &VehicleComplete_info::maker_Text);
    Field("classType_Txt", &VehicleComplete_info::classType_Txt);
    Field("topSpeed_Txt", &VehicleComplete_info::topSpeed_Txt);
    Field("maxTorque_Txt", &VehicleComplete_info::maxTorque_Txt);
    Field("transmissionType_Txt", &VehicleComplete_info::transmissionType_Txt);
    Field("mileage_Txt", &VehicleComplete_info::mileage_Txt);
    Op("ShowCompleteVehicleInfo", &VehicleComplete_info::ShowCompleteVehicleInfo);
  }
  // OnStart does not fill the sheet; call this whenever the car on show has changed.
  void ShowCompleteVehicleInfo();
};

}  // namespace tv
