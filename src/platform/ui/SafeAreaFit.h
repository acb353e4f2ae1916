#pragma once
// Keeps a full-screen UI group clear of a phone's notch, rounded corners and home indicator:
// its rect is stretched over the screen's safe area, so what it holds (a top bar, a read-out in
// a corner) moves in with the insets. The group's parent must fill its canvas. The stretch is
// redone only when the screen's size, its safe area, the canvas's scale or the parent's size
// changed since the last one: most frames change none of them.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace tv {

class SafeAreaFit : public Component {
 public:
  void OnFrame() override;
  // How many times the rect was stretched (tests read it).
  int layouts() const { return layouts_; }

 private:
  struct Seen {
    glm::vec2 screen{-1, -1};
    UiRect safe;
    float scale = 0;
    glm::vec2 parent{-1, -1};
    bool operator==(const Seen&) const = default;
  };
  Seen seen_;
  int layouts_ = 0;
};

// Stretches the object's rect over the safe area of the engine's screen (nothing without a
// screen or a rect); shared with the on-screen driving controls.
void FitToSafeArea(GameObject& object);

}  // namespace tv
