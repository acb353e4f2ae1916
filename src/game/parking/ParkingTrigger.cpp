/*
 * Raises a corner's flag in ParkingManager while a Player collider is inside and lowers it on
 * exit.
 */
#include "game/parking/ParkingTrigger.h"

#include "game/parking/ParkingManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tv {

void ParkingTrigger::RegisterOperations() {
  Field("tNum", &ParkingTrigger::tNum);
  Field("tManager", &ParkingTrigger::tManager);
}

// Setting the flag on stay, not on entry, brings it back when one of the car's colliders leaves
// but another remains inside.
void ParkingTrigger::OnTriggerStay(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  if (ParkingManager* m = tManager.get())
    if (bool* flag = m->Corner(tNum)) *flag = true;
}

void ParkingTrigger::OnTriggerExit(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  if (ParkingManager* m = tManager.get())
    if (bool* flag = m->Corner(tNum)) *flag = false;
}

}  // namespace tv
