#pragma once
// A showroom part button (door, hood, trunk) shown only while the orbiting garage camera is in
// its zone, and only when the car on show has that part.
#include "platform/core/Component.h"

namespace tv {

class VehicleSelection;

class Canvas3D_Trigger : public Component {
 public:
  Ref<GameObject> button;
  Ref<VehicleSelection> vehicleSelection;
  bool leftdoor = false, rightdoor = false, hood = false, trunk = false;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void RegisterOperations() override;

 private:
  void ShowIfPartExists(Collider& other, bool on);
};

}  // namespace tv
