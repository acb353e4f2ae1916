/*
 * Switches the camera between the top view and the chase view, from the bound ToggleTopView or
 * from the input that OnFrame polls.
 */
#include "game/parking/TopDownView.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleCamera.h"

namespace tv {

void TopDownView::RegisterOperations() {
  Field("PlayerCamera", &TopDownView::PlayerCamera);
  Field("height", &TopDownView::height);
  Op("ToggleTopView", &TopDownView::ToggleTopView);
}

bool TopDownView::topView() const {
  VehicleCamera* cam = PlayerCamera.get();
  return cam && cam->cameraMode == VehicleCamera::TOP;
}

void TopDownView::ToggleTopView() {
  VehicleCamera* cam = PlayerCamera.get();
  if (!cam) return;
  // The height is handed over before the switch, so the top view starts with it.
  cam->TopHeight = height;
  cam->ChangeCamera(topView() ? VehicleCamera::TPS : VehicleCamera::TOP);
}

void TopDownView::OnFrame() {
  Input* in = engine().Get<Input>();
  if (!in) return;
  bool pad = in->GamepadControl("Back") > 0.5f;
  if (in->GetKeyDown("T") || (pad && !padWasDown_)) ToggleTopView();
  // Remembering the last state makes a held button count once: ten frames of holding give one
  // toggle.
  padWasDown_ = pad;
}

}  // namespace tv
