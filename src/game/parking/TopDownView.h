#pragma once
// Switches the chase camera to a view from straight above the car and back: a button on the
// driving screen, or the T key (gamepad: Back).
#include "platform/core/Component.h"

namespace tv {

class VehicleCamera;

class TopDownView : public Component {
 public:
  Ref<VehicleCamera> PlayerCamera;
  float height = 26;  // m above the car: the bay, its neighbours and the way in fill the screen

  void OnFrame() override;
  void RegisterOperations() override;
  void ToggleTopView();
  bool topView() const;

 private:
  bool padWasDown_ = false;
};

}  // namespace tv
