#pragma once
// The pickers' way onto their own button: the button on the picker's object, its click running
// `handler`. Done when the object is first shown, so a click right after its panel opens already
// reaches the picker.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace tv::garage {

inline Ref<Button> HookPickerButton(Component& picker, std::function<void()> handler) {
  Button* b = picker.GetComponent<Button>();
  if (!b) {
    picker.log().Warningf("{}: no button on {}", picker.ClassName(), picker.gameObject()->name());
    return {};
  }
  b->onClick.AddListener(std::move(handler));
  return b;
}

}  // namespace tv::garage
