/*
 * Builds a boost from the car's axes, records it and applies it to the rigid body fetched in
 * OnStart.
 */
#include "game/garage/PlayerVehicleSttings.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace tv {

void PlayerVehicleSttings::OnStart() {
  SetInstance(instance);
  rb = GetComponent<Rigidbody>();
}

void PlayerVehicleSttings::StartSpeedBoost() {
  if (GameObject* effect = speedEffect.get()) effect->SetActive(true);
  Boost b;
  b.acceleration = SpeedBoostThrust * transform()->forward();
  b.impulse = jumpForce * transform()->up();
  b.point = jumpAnchor ? jumpAnchor->position() : transform()->position();
  // Recorded and counted before the body is looked up, so lastBoost and boostCount change even
  // when no body takes the force.
  lastBoost = b;
  ++boostCount;
  if (Rigidbody* body = rb.get()) {
    body->AddForce(b.acceleration, ForceMode::Acceleration);
    body->AddForceAtPosition(b.impulse, b.point, ForceMode::Impulse);
  } else {
    log().Warning("PlayerVehicleSttings: no rigid body on the car; the boost does nothing");
  }
}

}  // namespace tv
