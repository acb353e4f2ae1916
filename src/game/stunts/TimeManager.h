#pragma once
// The stunt scene's mission clock (minutes and seconds). The finish stops it and reads it for
// the recorded time and the stars.
#include "game/stunts/StarReveal.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace tv {

class TimeManager : public Component {
 public:
  inline static Ref<TimeManager> instance;

  Ref<StarReveal> starFx;   // the star reveal shown at the finish
  Ref<GameObject> TimerUI;  // holds the clock
  int minuteCount = 0, secondCount = 0;
  float milliCount = 0;     // tenths of a second
  Ref<Text> minuteTxt, secondTxt;
  bool StartTimer = false;

  void RegisterOperations() override;
  void OnStart() override { SetInstance(instance); }
  void OnFrame() override;
  void startTimer() { StartTimer = true; }

  static std::string TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
};

}  // namespace tv
