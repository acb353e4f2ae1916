#pragma once
// A pressable button. Press() is what a click, a touch and the script driver's `click` do.
// Its look: the target graphic (an Image; by default the one on its own object) tinted by state.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/ui/Image.h"

namespace tv {

// Tints multiplied into the target graphic's colour, per state.
struct ColorBlock {
  glm::vec4 normalColor{1, 1, 1, 1};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component {
 public:
  bool interactable = true;
  Event onClick;
  ColorBlock colors;
  Ref<Image> targetGraphic;  // unset: the Image on this object, if any

  // False (nothing happens) when the button is inactive, disabled or not interactable.
  bool Press() {
    if (!CanPress()) return false;
    onClick.Invoke();
    return true;
  }
  bool CanPress() const { return interactable && isActiveAndEnabled(); }

  // Pointer state, kept by the UI system.
  bool hovered = false;
  bool pressed = false;
  glm::vec4 CurrentTint() const {
    if (!CanPress()) return colors.disabledColor;
    if (pressed) return colors.pressedColor;
    if (hovered) return colors.highlightedColor;
    return colors.normalColor;
  }
  Image* Graphic() const { return targetGraphic ? targetGraphic.get() : GetComponent<Image>(); }

  void RegisterOperations() override {
    Field("interactable", &Button::interactable);
    Field("onClick", &Button::onClick);
    Field("targetGraphic", &Button::targetGraphic);
  }
};

}  // namespace tv
