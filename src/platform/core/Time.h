#pragma once
// Game time. The clock is injected: real for the game, manual for tests and --fast runs.
#include <chrono>
#include <cstdint>

namespace tv {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;  // seconds since an arbitrary start
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// Counts whole ticks so that N frames of 1/60 s give exactly N/60 s, not a float sum.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int ticksPerSecond = 60) : ticksPerSecond_(ticksPerSecond) {}
  double Now() const override { return double(ticks_) / ticksPerSecond_; }
  void AdvanceTicks(int64_t n) { ticks_ += n; }
  int ticksPerSecond() const { return ticksPerSecond_; }

 private:
  int ticksPerSecond_;
  int64_t ticks_ = 0;
};

class Time {
 public:
  static constexpr float kDefaultFixedDelta = 1.0f / 50.0f;  // 50 physics steps per second
  static constexpr float kMaximumDelta = 1.0f / 3.0f;        // a hitch never counts as more
  static constexpr int kMaxFixedStepsPerFrame = 8;           // catch-up cap: no spiral of death

  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  double fixedTime() const { return fixedTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0 ? dt : kDefaultFixedDelta; }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Engine side: the clock reading the first frame counts from.
  void Start(double clockNow) { lastClock_ = clockNow; realtime_ = clockNow; }
  // Engine side: starts a frame from the clock reading and returns how many fixed steps are due.
  int BeginFrame(double clockNow);
  void BeginFixedStep();
  void EndFixedStep();

 private:
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, fixedDeltaTime_ = kDefaultFixedDelta;
  double time_ = 0, unscaledTime_ = 0, realtime_ = 0, fixedTime_ = 0, fixedAccumulator_ = 0;
  double lastClock_ = -1;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace tv
