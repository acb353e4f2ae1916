/*
 * Spins a needle from a running timer.
 */
#include "game/city/Clutch_Script.h"

#include "platform/core/GameObject.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace tv {

void Clutch_Script::OnFrame() {
  float angle = std::tan(timer) * rotation;
  // A non-finite angle is skipped, keeping the last rotation; fmod turns 725 degrees into 5.
  if (std::isfinite(angle)) transform()->SetRotation(EulerToQuat({0, 0, std::fmod(angle, 360.0f)}));
  timer += time().deltaTime();
}

}  // namespace tv
