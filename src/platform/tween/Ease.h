#pragma once
// Easing curves: map the share of a tween's duration (0..1) to the share of its change.
#include <string_view>

namespace tv {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,
  OutBounce,
  OutElastic,
};

// t is clamped to 0..1; every curve gives 0 at 0 and 1 at 1 (Back and Elastic overshoot between).
float EaseValue(Ease ease, float t);

// "OutQuad" -> Ease::OutQuad; unknown names give Linear and false.
bool ParseEase(std::string_view name, Ease& out);

}  // namespace tv
