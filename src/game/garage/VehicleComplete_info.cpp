/*
 * Fills the info sheet from two sources: the texts come from the current vehicle record, the icon
 * from the vehicle container at the stored CurrentVehicleID.
 */
#include "game/garage/VehicleComplete_info.h"

#include "game/data/Keys.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "platform/core/Engine.h"

namespace tv {

using namespace garage;

void VehicleComplete_info::ShowCompleteVehicleInfo() {
  vehicleData = CurrentRecord();
  if (!vehicleData) return;
  const VehicleData& d = *vehicleData;
  Store& store = ProgressStore(engine());
  int current = keys::Get(store, keys::CurrentVehicleID);
  Vehicles_Data_Container* container = Vehicles_Data_Container::instance.get();
  // The stored ID is range-checked before it indexes the container; an ID outside it leaves the
  // previous icon, while the texts are still filled.
  if (vehicle_icon && container && current >= 0 && current < int(container->vehicle.size()))
    vehicle_icon->sprite = container->vehicle[current].icon_PNG;
  SetText(name_Txt, d.VehicleName);
  SetText(maker_Text, "Maker: " + d.CompanyName);
  SetText(topSpeed_Txt, "Top Speed: " + std::to_string(d.TopSpeed) + "Km/h");
  SetText(maxTorque_Txt, "Max Torque: " + d.MaxTorque + "Nm");
  SetText(transmissionType_Txt, "Transmission: " + std::string(TransmissionName(d.transmissionType)));
  SetText(mileage_Txt, "Mileage: " + d.Mileage + "Kmpl");
  // Class A takes Stars[2], B Stars[1] and C Stars[0]; any other class gives -1 and returns below,
  // leaving the class label and star as they were.
  int star = d.Class == VehicleClass::A ? 2 : d.Class == VehicleClass::B ? 1 : d.Class == VehicleClass::C ? 0 : -1;
  if (star < 0) return;
  SetText(classType_Txt, "Type: Class-" + std::string(VehicleClassName(d.Class)));
  Garage_Customization* garage = Garage_Customization::instance.get();
  if (garage && stars_icon && star < int(garage->Stars.size())) stars_icon->sprite = garage->Stars[star];
}

}  // namespace tv
