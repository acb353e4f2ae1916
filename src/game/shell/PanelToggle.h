#pragma once
// Scene wiring: shows or hides a panel from a button (the panels no component opens itself).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class PanelToggle : public Component {
 public:
  Ref<GameObject> target;  // null: this object

  void RegisterOperations() override {
    Field("target", &PanelToggle::target);
    Op("Show", &PanelToggle::Show);
    Op("Hide", &PanelToggle::Hide);
  }
  void Show() { Target()->SetActive(true); }
  void Hide() { Target()->SetActive(false); }

 private:
  GameObject* Target() const { return target ? target.get() : gameObject(); }
};

}  // namespace tv
