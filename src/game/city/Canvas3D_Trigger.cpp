/*
 * Shows or hides a part button as the garage camera enters or leaves a trigger zone. Both trigger
 * events go through ShowIfPartExists, which reads the car currently selected in VehicleSelection
 * and its VehicleParts.
 */
#include "game/city/Canvas3D_Trigger.h"

#include "game/garage/VehicleParts.h"
#include "game/garage/VehicleSelection.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tv {

void Canvas3D_Trigger::RegisterOperations() {
  Field("button", &Canvas3D_Trigger::button);
  Field("vehicleSelection", &Canvas3D_Trigger::vehicleSelection);
  Field("leftdoor", &Canvas3D_Trigger::leftdoor);
  Field("rightdoor", &Canvas3D_Trigger::rightdoor);
  Field("hood", &Canvas3D_Trigger::hood);
  Field("trunk", &Canvas3D_Trigger::trunk);
}

void Canvas3D_Trigger::ShowIfPartExists(Collider& other, bool on) {
  if (!other.gameObject()->CompareTag("GarageCam") || !button) return;
  VehicleSelection* sel = vehicleSelection.get();
  // The selected index is checked against the list before use: with three vehicles only 0 to 2
  // pass, and an empty slot also ends the call.
  if (!sel || sel->carindex < 0 || sel->carindex >= int(sel->Vehicles.size()) || !sel->Vehicles[sel->carindex]) return;
  auto* parts = sel->Vehicles[sel->carindex]->GetComponentInChildren<VehicleParts>(true);
  if (!parts) return;
  // Pairs each part this zone is set up for with whether the car has it. With hood and trunk both
  // ticked and only a trunk present, the fourth pair matches and the button is switched.
  const std::pair<bool, bool> checks[] = {{leftdoor, bool(parts->leftDoor)},
                                          {rightdoor, bool(parts->rightDoor)},
                                          {hood, bool(parts->hood)},
                                          {trunk, bool(parts->trunk)}};
  for (auto [wanted, exists] : checks)
    if (wanted && exists) {
      button->SetActive(on);
      return;
    }
}

void Canvas3D_Trigger::OnTriggerEnter(Collider& other) { ShowIfPartExists(other, true); }
void Canvas3D_Trigger::OnTriggerExit(Collider& other) { ShowIfPartExists(other, false); }

}  // namespace tv
