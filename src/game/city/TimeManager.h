#pragma once
// The driving HUD's mission clock: minutes and seconds, where a shown second is nine tenths of a
// second of game time. The stunt finish stops it and reads it for the recorded time and the
// stars, and shows the star reveal on `starFx`.
#include "platform/core/Component.h"

namespace tv {

class Text;

class TimeManager : public Component {
 public:
  static inline Ref<TimeManager> instance;
  Ref<GameObject> starFx;
  Ref<GameObject> TimerUI;
  int minuteCount = 0, secondCount = 0;
  float milliCount = 0;
  Ref<Text> minuteTxt, secondTxt;
  bool StartTimer = false;

  void OnStart() override { SetInstance(instance); }
  void OnFrame() override;
  void startTimer() { StartTimer = true; }
  void RegisterOperations() override;

  static std::string TwoDigits(int v);
};

}  // namespace tv
