/*
 * Turns a press on one of the four part buttons into a swing of that part on the car at carindex,
 * reached through the car's VehicleParts and the part object's own Door.
 */
#include "game/garage/DoorsHandler.h"

#include "game/garage/Door.h"
#include "game/garage/VehicleSelection.h"
#include "platform/core/Log.h"

namespace tv {

void DoorsHandler::RegisterOperations() {
  Field("vehicleSelection", &DoorsHandler::vehicleSelection);
  Op("LeftDoorBtn", &DoorsHandler::LeftDoorBtn);
  Op("RightDoorBtn", &DoorsHandler::RightDoorBtn);
  Op("TrunkBtn", &DoorsHandler::TrunkBtn);
  Op("HoodBtn", &DoorsHandler::HoodBtn);
}

void DoorsHandler::Open(Ref<GameObject> VehicleParts::*part) {
  VehicleSelection* selection = vehicleSelection.get();
  if (!selection) return;
  int car = selection->carindex;
  // An index outside Vehicles or an empty slot ends the press silently; a missing part or Door is
  // logged instead.
  if (car < 0 || car >= int(selection->Vehicles.size()) || !selection->Vehicles[car]) return;
  VehicleParts* parts = selection->Vehicles[car]->GetComponent<VehicleParts>();
  GameObject* model = parts ? (parts->*part).get() : nullptr;
  if (Door* d = model ? model->GetComponent<Door>() : nullptr) d->OpenDoor();
  else log().Warningf("DoorsHandler: car {} has no such part to open", car);
}

}  // namespace tv
