/*
 * Turns clock readings into frame times and a number of fixed steps. Each step runs between
 * BeginFixedStep, which takes its time from the accumulator, and EndFixedStep.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace tv {

int Time::BeginFrame(double clockNow) {
  double raw = lastClock_ < 0 ? 0.0 : clockNow - lastClock_;
  lastClock_ = clockNow;
  realtime_ = clockNow;
  if (raw < 0) raw = 0;
  unscaledDeltaTime_ = float(std::min<double>(raw, kMaximumDelta));
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;

  fixedAccumulator_ += deltaTime_;
  // A small epsilon so that 50 frames of exactly 1/50 s give 50 steps, not 49.
  int steps = int((fixedAccumulator_ + 1e-9) / fixedDeltaTime_);
  // At normal scale, a 1/3 s delta holds 16 steps of 1/50 s: 8 are returned and the accumulator
  // becomes 0.16, which they use up.
  if (steps > kMaxFixedStepsPerFrame) {
    steps = kMaxFixedStepsPerFrame;
    fixedAccumulator_ = steps * double(fixedDeltaTime_);  // drop the backlog
  }
  return steps;
}

void Time::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += fixedDeltaTime_;
  fixedAccumulator_ -= fixedDeltaTime_;
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Time::EndFixedStep() { inFixedStep_ = false; }

}  // namespace tv
