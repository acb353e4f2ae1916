/*
 * Keeps one on/off state and fires its event only on a real change; Click goes through SetIsOn, so
 * clicks and scripts notify alike.
 */
#pragma once
// An on/off toggle.
#include "platform/core/GameObject.h"
#include "platform/core/Event.h"

namespace tv {

class Toggle : public Component {
 public:
  bool interactable = true;
  Event onValueChanged;  // value: bool

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before the event, so a listener reading isOn() sees the new state.
    isOn_ = on;
    onValueChanged.Invoke(on);
  }
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
  // What a click does.
  bool Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
  }

  void RegisterOperations() override {
    Field("interactable", &Toggle::interactable);
    Field("isOn", &Toggle::isOn_);
    Field("onValueChanged", &Toggle::onValueChanged);
  }

 private:
  bool isOn_ = false;
};

}  // namespace tv
