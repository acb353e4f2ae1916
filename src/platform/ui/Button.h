#pragma once
// A pressable button. Press() is what a click, a touch and the script driver's `click` do.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace tv {

class Button : public Component {
 public:
  bool interactable = true;
  Event onClick;

  // False (nothing happens) when the button is inactive, disabled or not interactable.
  bool Press() {
    if (!CanPress()) return false;
    onClick.Invoke();
    return true;
  }
  bool CanPress() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace tv
