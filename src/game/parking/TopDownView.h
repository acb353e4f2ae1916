#pragma once
// Switches the chase camera to a view from straight above the car and back: a button on the
// driving screen, or the T key (gamepad: Back).
#include "platform/core/Component.h"

namespace tv {

class VehicleCamera;

class TopDownView : public Component {
 public:
  Ref<VehicleCamera> PlayerCamera;
  float height = 16;  // m above the car: a bay and its neighbours fill the screen

  void OnFrame() override;
  void RegisterOperations() override;
  void ToggleTopView();
  bool topView() const;

 private:
  bool padWasDown_ = false;
};

}  // namespace tv
