/*
 * Keeps the front or back flag of ParkingManager in step with the player's car: entry sets it and
 * exit clears it, both through Set.
 */
#include "game/parking/TriggerFrontBack.h"

#include "game/parking/ParkingManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tv {

void TriggerFrontBack::RegisterOperations() {
  Field("manager", &TriggerFrontBack::manager);
  Field("triggerType", &TriggerFrontBack::triggerType);
}

void TriggerFrontBack::Set(bool on) {
  ParkingManager* m = manager.get();
  if (!m) return;
  // The type chooses the flag, so one class serves both ends of the bay; any other value changes
  // nothing.
  if (triggerType == TriggerType::Front) m->tFront = on;
  else if (triggerType == TriggerType::Back) m->tBack = on;
}

void TriggerFrontBack::OnTriggerEnter(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) Set(true);
}

void TriggerFrontBack::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) Set(false);
}

}  // namespace tv
