#pragma once
// The full-screen cooldown clock: when the last full-screen ad ended, and how long ago that was
// at the last check. Local date-times; nothing happens per frame. The date-time is the local
// clock at start advanced by the engine's clock, so a run on the manual clock (--fast, tests)
// sees the same spans as the game it simulates.
#include <chrono>

#include "platform/core/Component.h"

namespace tv {

class TimerAds : public Component {
 public:
  using Clock = std::chrono::system_clock;
  inline static Ref<TimerAds> instance;
  Clock::time_point startTime{};
  Clock::time_point currentTime{};
  Clock::duration elapsedTime{};

  void OnCreate() override;
  void OnStart() override;
  void ReStartTime();
  void CalCulateTime();
  // Whole seconds of the elapsed span (its total length, not the seconds within the minute).
  long long ElapsedWholeSeconds() const;
  Clock::time_point Now() const;

 private:
  Clock::time_point wallAtCreate_{};
  double engineAtCreate_ = 0;
};

}  // namespace tv
