#pragma once
// A label that names the gestures of the pointer in use: `mouseText` while the player uses a
// mouse, `touchText` once they touch the screen (and on a phone from the start). It follows a
// switch from one to the other while it shows.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace tv {

class PointerHint : public Component {
 public:
  Ref<Text> label;
  std::string mouseText;
  std::string touchText;

  void OnEnable() override { Show(); }
  void OnFrame() override { Show(); }
  void RegisterOperations() override {
    Field("label", &PointerHint::label);
    Field("mouseText", &PointerHint::mouseText);
    Field("touchText", &PointerHint::touchText);
  }

 private:
  void Show();
};

}  // namespace tv
