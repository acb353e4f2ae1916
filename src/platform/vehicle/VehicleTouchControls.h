#pragma once
// The on-screen driving controls' panel: its direct children are groups (the arrows, the pedals,
// handbrake and boost) placed for right-handed play in the scene. With the vehicle settings'
// left-handed option each group is mirrored across the screen, so the steering thumb and the
// pedal thumb change sides while the controls within a group keep their order (the left arrow
// stays left of the right one). Mirroring twice restores the scene's layout exactly.
// The panel itself is stretched over the screen's safe area every frame, so no group sits under
// a notch, a rounded corner or the home indicator.
#include "platform/core/GameObject.h"

namespace tv {

class VehicleTouchControls : public Component {
 public:
  void OnFrame() override;
  bool mirrored() const { return mirrored_; }

 private:
  void MirrorGroups();
  bool mirrored_ = false;
};

}  // namespace tv
