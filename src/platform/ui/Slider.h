#pragma once
// A slider between minValue and maxValue, optionally in whole steps.
#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace tv {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Event onValueChanged;  // value: float

  float value() const { return value_; }
  float normalizedValue() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0; }
  // Clamps (and rounds for whole numbers); fires onValueChanged when the value changed.
  void SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old) onValueChanged.Invoke(value_);
  }
  void SetValueWithoutNotify(float v) {
    if (std::isnan(v)) v = minValue;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
  }

 private:
  float value_ = 0;
};

}  // namespace tv
