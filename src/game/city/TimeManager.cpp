#include "game/city/TimeManager.h"

#include "platform/core/GameObject.h"

#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace tv {

void TimeManager::RegisterOperations() {
  Field("starFx", &TimeManager::starFx);
  Field("TimerUI", &TimeManager::TimerUI);
  Field("minuteCount", &TimeManager::minuteCount);
  Field("secondCount", &TimeManager::secondCount);
  Field("milliCount", &TimeManager::milliCount);
  Field("minuteTxt", &TimeManager::minuteTxt);
  Field("secondTxt", &TimeManager::secondTxt);
  Field("StartTimer", &TimeManager::StartTimer);
  Op("startTimer", &TimeManager::startTimer);
}

std::string TimeManager::TwoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

void TimeManager::OnFrame() {
  if (!StartTimer) return;
  milliCount += time().deltaTime() * 10;
  // A shown second ends at nine tenths, so it lasts 0.9 s of game time. The margin keeps the
  // float sum of 54 sixtieths (8.99999...) from costing a frame per second.
  if (milliCount >= 9 - 1e-3f) {
    ++secondCount;
    milliCount = 0;
  }
  if (secondCount > 59) {
    ++minuteCount;
    secondCount = 0;
  }
  if (secondTxt) secondTxt->text = TwoDigits(secondCount);
  if (minuteTxt) minuteTxt->text = TwoDigits(minuteCount);
}

}  // namespace tv
