/*
 * Makes the player's car a child of the platform on entering the trigger and frees it on leaving.
 */
#include "game/stunts/MovingPlatform.h"

#include "game/stunts/CheckPoint_Stunts.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

namespace {
Transform* CarOf(Collider& other) {
  auto* car = other.gameObject()->GetComponentInParent<VehicleController>();
  return car ? car->transform() : nullptr;
}
}  // namespace

void MovingPlatform::OnTriggerEnter(Collider& other) {
  if (!IsPlayerCollider(other)) return;
  if (Transform* car = CarOf(other); car && car->parent() != transform()) car->SetParent(transform(), true);
}

void MovingPlatform::OnTriggerExit(Collider& other) {
  if (!IsPlayerCollider(other)) return;
  // Only this platform's own child is released, so a car that another platform has already taken
  // over stays there.
  if (Transform* car = CarOf(other); car && car->parent() == transform()) car->SetParent(nullptr, true);
}

}  // namespace tv
