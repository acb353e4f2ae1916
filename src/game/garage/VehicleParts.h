#pragma once
// On each garage car model: its openable parts and the screen markers that open them.
#include "game/garage/CanvasGarage_3D.h"
#include "platform/core/Component.h"

namespace tv {

class VehicleParts : public Component {
 public:
  Ref<CanvasGarage_3D> leftDoorButton, rightDoorButton, hoodButton, trunkButton;
  Ref<Transform> leftDoor, rightDoor, hood, trunk;  // marker anchors
  Ref<GameObject> leftDoorModel, rightDoorModel, hoodModel, trunkModel;  // each with a Door

  void OnEnable() override;
};

}  // namespace tv
