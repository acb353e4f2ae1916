#pragma once
// An on-screen control (arrow, pedal) that holds a named input axis at `value` while a pointer
// is down on it, through the same axis the keyboard and gamepad feed.
#include <string>

#include "platform/core/GameObject.h"

namespace tv {

class AxisButton : public Component {
 public:
  std::string axis = "Steering";  // "Steering", "Throttle", "Brake", "Handbrake", "Boost"
  float value = 1;                // contribution while held (-1 for a left arrow)
  bool interactable = true;

  bool held = false;  // kept by the UI system

  void RegisterOperations() override {
    Field("axis", &AxisButton::axis);
    Field("value", &AxisButton::value);
    Field("interactable", &AxisButton::interactable);
    Field("held", &AxisButton::held);  // read by scripts: which controls a finger holds
  }
};

}  // namespace tv
