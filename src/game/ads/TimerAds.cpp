/*
 * Turns engine-clock progress into wall-clock dates, so OnCreate must sample both clocks before
 * Now is called; elapsedTime changes only when CalCulateTime runs.
 */
#include "game/ads/TimerAds.h"

#include "platform/core/Engine.h"

namespace tv {

void TimerAds::OnCreate() {
  wallAtCreate_ = Clock::now();
  engineAtCreate_ = engine().clock().Now();
}

TimerAds::Clock::time_point TimerAds::Now() const {
  auto since = std::chrono::duration<double>(engine().clock().Now() - engineAtCreate_);
  return wallAtCreate_ + std::chrono::duration_cast<Clock::duration>(since);
}

void TimerAds::OnStart() {
  SetInstance(instance);
  startTime = Now();
}

void TimerAds::ReStartTime() { startTime = Now(); }

void TimerAds::CalCulateTime() {
  currentTime = Now();
  elapsedTime = currentTime - startTime;
}

// The cast drops the fraction: 59.9 s counts as 59.
long long TimerAds::ElapsedWholeSeconds() const {
  return std::chrono::duration_cast<std::chrono::seconds>(elapsedTime).count();
}

}  // namespace tv
