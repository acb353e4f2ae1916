#pragma once
// A slider between minValue and maxValue, optionally in whole steps. Its look: either the
// renderer's plain bar (no graphics set), or a fill image and a handle that every layout pass
// moves to the value (the fill's fillAmount, the handle's horizontal anchors).
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tv {

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Event onValueChanged;  // value: float
  Ref<Image> fillImage;          // a Filled image (horizontal): fillAmount follows the value
  Ref<RectTransform> handleRect; // a child placed at the value along the slider's width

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

  void RegisterOperations() override {
    Field("minValue", &Slider::minValue);
    Field("maxValue", &Slider::maxValue);
    Field("wholeNumbers", &Slider::wholeNumbers);
    Field("interactable", &Slider::interactable);
    Field("value", &Slider::value_);
    Field("onValueChanged", &Slider::onValueChanged);
    Field("fillImage", &Slider::fillImage);
    Field("handleRect", &Slider::handleRect);
  }

 private:
  float value_ = 0;
};

}  // namespace tv
