/*
 * Aims each part's marker at its anchor when the car is enabled in the main menu, and there or
 * elsewhere hides a marker that has no anchor.
 */
#include "game/garage/VehicleParts.h"

#include "game/garage/GarageScene.h"

namespace tv {

void VehicleParts::OnEnable() {
  struct Pair {
    Ref<CanvasGarage_3D>& marker;
    Ref<Transform>& anchor;
  };
  Pair pairs[] = {{leftDoorButton, leftDoor}, {rightDoorButton, rightDoor}, {hoodButton, hood}, {trunkButton, trunk}};
  bool garage = garage::InMainMenu(*this);
  for (Pair& p : pairs) {
    CanvasGarage_3D* marker = p.marker.get();
    if (!marker) continue;
    if (garage) marker->target = p.anchor;
    if (!p.anchor) marker->gameObject()->SetActive(false);
  }
}

}  // namespace tv
