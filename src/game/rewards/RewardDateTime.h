#pragma once
// The claim times of the daily rewards as stored text.
//
// Written in one form that no regional setting changes: "2026-12-23T15:21:04" (ISO 8601, local
// time, to the second). Read: that form, and the regional forms older stores hold, which were
// written in whatever date format the device had at the time ("12/23/2026 3:21:04 PM",
// "23.12.2026 15:21:04", "2026/12/23 15:21:04", "23/12/2026 15:21:04", Korean, Japanese and
// Chinese day-half markers, Arabic-Indic digits, Buddhist-era years ...). A text that fits none of
// them gives nothing: the caller decides what an unreadable time means.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/rewards/LocalClock.h"

namespace tv {

class RewardDateTime {
 public:
  static std::string Format(LocalDateTime t);

  // `now` settles the one real ambiguity of the regional forms, a day and month that are both
  // 12 or less ("03/04/2026"): a claim lies in the past, so of the two readings the latest one
  // not after `now` wins (or the earliest, when both are after it). Without `now`, month first
  // when the text has a 12-hour day-half marker and slashes, day first otherwise.
  static std::optional<LocalDateTime> Parse(std::string_view text, std::optional<LocalDateTime> now = std::nullopt);

  // An interval as the countdown shows it: hours of the day, minutes, seconds, two digits each,
  // colons between; no sign and no day count (a whole day shows as 00:00:00).
  static std::string FormatCountdown(int64_t ms);

  // Calendar helpers: nothing when the fields do not make a real date and time.
  static std::optional<LocalDateTime> FromFields(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace tv
