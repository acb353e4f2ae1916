/*
 * Keeps a list of live vehicles without duplicates and gives one of them the player's inputs.
 */
#include "platform/vehicle/VehicleSceneManager.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void VehicleSceneManager::OnEnable() {
  SetInstance(instance);
  // Vehicles enabled before the manager register now.
  for (auto* v : world().FindObjectsOfType<VehicleController>()) Register(v);
}

void VehicleSceneManager::OnDestroy() {
  // Another manager that has taken the place stays registered.
  if (instance == this) instance = nullptr;
}

void VehicleSceneManager::Register(VehicleController* v) {
  // Dead references are dropped on each registration, so the list doesn't grow with destroyed
  // cars.
  std::erase_if(allVehicles, [](const Ref<VehicleController>& r) { return !r; });
  for (auto& r : allVehicles)
    if (r == v) return;
  allVehicles.emplace_back(v);
}

void VehicleSceneManager::Unregister(VehicleController* v) {
  std::erase_if(allVehicles, [v](const Ref<VehicleController>& r) { return !r || r == v; });
  // The player slot empties with its vehicle, and a later Register doesn't refill it.
  if (activePlayerVehicle == v) activePlayerVehicle = nullptr;
}

void VehicleSceneManager::RegisterPlayerVehicle(VehicleController* v, bool canControl, bool engineRunning) {
  if (!v) return;
  Register(v);
  activePlayerVehicle = v;
  v->externalController = false;
  v->canControl = canControl;
  v->engineRunning = engineRunning;
}

}  // namespace tv
