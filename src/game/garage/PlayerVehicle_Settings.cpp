/*
 * Sums the straight-line steps between frames while CanCalculateDistance is set; PreviousPosition
 * must be current when counting starts, or the first step adds the whole gap.
 */
#include "game/garage/PlayerVehicle_Settings.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace tv {

void PlayerVehicle_Settings::OnFrame() {
  if (!CanCalculateDistance) return;
  glm::vec3 now = transform()->position();
  TotalDistanceTravelled += glm::distance(PreviousPosition, now);
  calculateDistance = int(std::trunc(TotalDistanceTravelled));
  PreviousPosition = now;
  if (Text* label = DistanceTravelled_Text.get()) label->text = std::to_string(calculateDistance) + " M";
}

}  // namespace tv
