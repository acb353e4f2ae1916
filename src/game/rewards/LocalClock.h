#pragma once
// The device's local wall-clock time, which the daily rewards count in (moving the device clock
// moves the reward). Tests and scripts provide their own clock through the engine's services.
#include <compare>
#include <cstdint>

namespace tv {

// Milliseconds since 1970-01-01 00:00:00 of the local wall clock (no time zone attached).
struct LocalDateTime {
  int64_t ms = 0;
  friend bool operator==(LocalDateTime a, LocalDateTime b) { return a.ms == b.ms; }
  friend auto operator<=>(LocalDateTime a, LocalDateTime b) { return a.ms <=> b.ms; }
};

inline constexpr int64_t kMsPerSecond = 1000;
inline constexpr int64_t kMsPerHour = 3600 * kMsPerSecond;
inline constexpr int64_t kMsPerDay = 24 * kMsPerHour;

class LocalClock {
 public:
  virtual ~LocalClock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The operating system's local time.
class SystemLocalClock final : public LocalClock {
 public:
  LocalDateTime Now() const override;
};

// A clock that stands where it is set; for tests and scripted runs.
class FixedLocalClock final : public LocalClock {
 public:
  explicit FixedLocalClock(LocalDateTime t = {}) : now_(t) {}
  LocalDateTime Now() const override { return now_; }
  void Set(LocalDateTime t) { now_ = t; }
  void Advance(int64_t ms) { now_.ms += ms; }

 private:
  LocalDateTime now_;
};

}  // namespace tv
