#pragma once
// Keeps a full-screen UI group clear of a phone's notch, rounded corners and home indicator:
// its rect is stretched over the screen's safe area every frame, so what it holds (a top bar, a
// read-out in a corner) moves in with the insets. The group's parent must fill its canvas.
#include "platform/core/GameObject.h"

namespace tv {

class SafeAreaFit : public Component {
 public:
  void OnFrame() override;
};

// Stretches the object's rect over the safe area of the engine's screen (nothing without a
// screen or a rect); shared with the on-screen driving controls.
void FitToSafeArea(GameObject& object);

}  // namespace tv
