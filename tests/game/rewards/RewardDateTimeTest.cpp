// Claim times as stored text: the one written form, the regional forms of older stores, and
// texts that cannot be read.
#include <gtest/gtest.h>

#include "game/rewards/RewardDateTime.h"

namespace tv::test {
namespace {

LocalDateTime At(int y, int mo, int d, int h, int mi, int s) { return *RewardDateTime::FromFields(y, mo, d, h, mi, s); }

TEST(RewardDateTimeTest, WrittenFormIsInvariantAndReadsBackToTheSecond) {
  LocalDateTime t = At(2026, 12, 23, 15, 21, 4);
  EXPECT_EQ(RewardDateTime::Format(t), "2026-12-23T15:21:04");
  EXPECT_EQ(RewardDateTime::Parse("2026-12-23T15:21:04"), t);
  // Milliseconds are not written; the text reads back as the whole second.
  EXPECT_EQ(RewardDateTime::Parse(RewardDateTime::Format(LocalDateTime{t.ms + 999})), t);
  EXPECT_EQ(RewardDateTime::Format(At(1999, 1, 2, 3, 4, 5)), "1999-01-02T03:04:05");
  EXPECT_EQ(RewardDateTime::Format(At(1969, 12, 31, 23, 59, 59)), "1969-12-31T23:59:59");  // before the epoch
}

TEST(RewardDateTimeTest, ReadsTheRegionalFormsOlderStoresHold) {
  LocalDateTime want = At(2026, 12, 23, 15, 21, 4);
  const char* forms[] = {
      "12/23/2026 3:21:04 PM",                            // en-US
      "12/23/2026 3:21:04\xE2\x80\xAFPM",                 // en-US, newer, narrow no-break space
      "12/23/2026 15:21:04",                              // invariant culture
      "23/12/2026 15:21:04",                              // en-GB, fr-FR, it-IT
      "23.12.2026 15:21:04",                              // de-DE, ru-RU
      "23-12-2026 15:21:04",                              // nl-NL
      "23/12/2026 3:21:04 p. m.",                         // es-MX
      "2026/12/23 15:21:04",                              // ja-JP
      "2026-12-23 15:21:04",                              // sv-SE
      "2026. 12. 23. 15:21:04",                           // hu-HU
      "2026-12-23 \xEC\x98\xA4\xED\x9B\x84 3:21:04",      // ko-KR: 오후
      "2026/12/23 \xE4\xB8\x8B\xE5\x8D\x88 3:21:04",      // zh-TW: 下午
      "23/12/2569 15:21:04",                              // th-TH, Buddhist era
      "\xD9\xA2\xD9\xA3/\xD9\xA1\xD9\xA2/\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA6 \xD9\xA3:\xD9\xA2\xD9\xA1:\xD9\xA0\xD9\xA4 \xD9\x85",  // Arabic-Indic digits, م
      "2026-12-23T15:21:04.1234567",                      // round-trip form
      "\xE2\x80\x8F" "23/12/2026 15:21:04",               // leading right-to-left mark
  };
  for (const char* f : forms) {
    auto got = RewardDateTime::Parse(f);
    ASSERT_TRUE(got.has_value()) << f;
    EXPECT_EQ(RewardDateTime::Format(*got), RewardDateTime::Format(want)) << f;
  }
  EXPECT_EQ(RewardDateTime::Parse("12/23/2026 12:05:00 AM"), At(2026, 12, 23, 0, 5, 0));
  EXPECT_EQ(RewardDateTime::Parse("12/23/2026 12:05:00 PM"), At(2026, 12, 23, 12, 5, 0));
  EXPECT_EQ(RewardDateTime::Parse("23.12.2026 15:21"), At(2026, 12, 23, 15, 21, 0));  // no seconds
}

TEST(RewardDateTimeTest, AmbiguousDayAndMonthTakeTheLatestReadingNotAfterNow) {
  // "03/04/2026": 4 March or 3 April.
  LocalDateTime march4 = At(2026, 3, 4, 10, 0, 0), april3 = At(2026, 4, 3, 10, 0, 0);
  EXPECT_EQ(RewardDateTime::Parse("03/04/2026 10:00:00", At(2026, 4, 3, 12, 0, 0)), april3);
  EXPECT_EQ(RewardDateTime::Parse("03/04/2026 10:00:00", At(2026, 3, 20, 0, 0, 0)), march4);  // April is ahead
  EXPECT_EQ(RewardDateTime::Parse("03/04/2026 10:00:00", At(2026, 1, 1, 0, 0, 0)), march4);   // both ahead: the earlier
  // Without a now: day first, unless a 12-hour marker with slashes says a month-first region.
  EXPECT_EQ(RewardDateTime::Parse("03/04/2026 10:00:00"), april3);
  EXPECT_EQ(RewardDateTime::Parse("03/04/2026 10:00:00 AM"), march4);
}

TEST(RewardDateTimeTest, UnreadableTextsGiveNothing) {
  const char* bad[] = {
      "", "garbage", "12:30", "2026-12-23", "2026-02-30 10:00:00", "13/13/2026 10:00:00",
      "2026-12-23 25:00:00", "2026-12-23 10:61:00", "12/23/2026 13:00:00 PM", "1405/10/02 15:21:04",
      "99999999999/1/1 10:00:00", "2026-12-23 10:0:00", "://", "1/2/3/4 10:00:00",
  };
  for (const char* b : bad) EXPECT_FALSE(RewardDateTime::Parse(b).has_value()) << b;
  EXPECT_FALSE(RewardDateTime::Parse(std::string(10000, '1')).has_value());
}

TEST(RewardDateTimeTest, CountdownShowsHoursOfTheDayMinutesAndSeconds) {
  struct Case { int64_t ms; const char* text; };
  const Case cases[] = {
      {kMsPerDay - 1, "23:59:59"},            // just after a claim
      {kMsPerDay, "00:00:00"},                // a whole day has no day count
      {kMsPerHour + 500, "01:00:00"},
      {0, "00:00:00"},
      {-(61 * kMsPerSecond), "00:01:01"},     // past the end: no sign
      {3 * kMsPerDay + 2 * kMsPerHour + 3 * 60000 + 4000, "02:03:04"},
  };
  for (auto& c : cases) EXPECT_EQ(RewardDateTime::FormatCountdown(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace tv::test
