/*
 * Reads the system's real-time clock, splits it into local calendar fields with localtime_r, and
 * counts those fields back into milliseconds as though no time zone existed.
 */
#include "game/rewards/LocalClock.h"

#include <chrono>
#include <ctime>

namespace tv {

LocalDateTime SystemLocalClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  using namespace std::chrono;
  auto day = local_days{year{tm.tm_year + 1900} / month(unsigned(tm.tm_mon + 1)) / unsigned(tm.tm_mday)};
  int64_t ms = duration_cast<milliseconds>(day.time_since_epoch()).count();
  ms += ((int64_t(tm.tm_hour) * 60 + tm.tm_min) * 60 + tm.tm_sec) * kMsPerSecond + ts.tv_nsec / 1000000;
  return LocalDateTime{ms};
}

}  // namespace tv
