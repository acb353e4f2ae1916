#include "game/garage/PlayerVehicleSttings.h"

#include "platform/core/Transform.h"

namespace tv {

void PlayerVehicleSttings::OnStart() { SetInstance(instance); }

void PlayerVehicleSttings::StartSpeedBoost() {
  if (GameObject* effect = speedEffect.get()) effect->SetActive(true);
  Boost b;
  b.acceleration = SpeedBoostThrust * transform()->forward();
  b.impulse = jumpForce * transform()->up();
  b.point = jumpAnchor ? jumpAnchor->position() : transform()->position();
  lastBoost = b;
  ++boostCount;
  if (applyBoost) applyBoost(b);
}

}  // namespace tv
