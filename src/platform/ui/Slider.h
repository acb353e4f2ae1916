#pragma once
// A slider between minValue and maxValue, optionally in whole steps. Its look: either the
// renderer's plain bar (no graphics set), or a fill image and a handle that every layout pass
// moves to the value (the fill's fillAmount, the handle's horizontal anchors). The handle's box
// travels between the track's two ends, never past them: at the lowest value its left edge is
// on the track's left end, at the highest its right edge on the right end.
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

  // The handle's horizontal anchor, as a fraction of the slider's width (canvas units), for the
  // value now; and the value's fraction at `x` units from the slider's left edge, the point
  // under the handle's middle, so a dragged handle stays under the finger.
  float HandleAnchor(float width) const {
    if (width <= 0) return normalizedValue();
    Travel t = TravelOn(width);
    float pivot = handleRect ? handleRect->pivot.x : 0.5f;
    return (t.start - t.handle * 0.5f + pivot * t.handle + std::clamp(normalizedValue(), 0.0f, 1.0f) * t.length) / width;
  }
  float NormalizedAt(float x, float width) const {
    if (width <= 0) return 0;
    Travel t = TravelOn(width);
    return t.length > 0 ? std::clamp((x - t.start) / t.length, 0.0f, 1.0f) : 0.5f;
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
  // Where the handle's middle runs along a slider `width` wide: from `start`, `length` long.
  struct Travel {
    float handle, start, length;
  };
  Travel TravelOn(float width) const {
    float handle = handleRect ? std::max(handleRect->sizeDelta.x, 0.0f) : 0;
    float length = std::max(width - handle, 0.0f);
    return {handle, (width - length) * 0.5f, length};
  }
  float value_ = 0;
};

}  // namespace tv
