/*
 * Converts local times to and from stored text. Parse first brings the text to plain digits, takes
 * out the day-half marker, finds the time by its colon and then looks for three date numbers
 * beside it; FromFields checks each candidate date before it counts. Format writes the one fixed
 * form, which Parse reads back without ambiguity because the four-digit year comes first. Text
 * that fits no form yields nullopt, not an exception.
 */
#include "game/rewards/RewardDateTime.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <vector>

namespace tv {

namespace {

struct DigitRun {
  size_t begin, end;
  int value;
  size_t length() const { return end - begin; }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Regional texts may carry other digits, invisible direction marks and non-breaking spaces:
// bring them to plain ASCII digits and spaces first.
std::string Normalize(std::string_view in) {
  struct Map { std::string_view from; char base; int count; };
  static const std::string_view kBlank[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};  // nbsp, narrow nbsp, thin
  static const std::string_view kDrop[] = {"\xE2\x80\x8E", "\xE2\x80\x8F", "\xD8\x9C"};   // LRM, RLM, ALM
  std::string out;
  for (size_t i = 0; i < in.size();) {
    // Near the end substr returns a shorter piece, which cannot equal the full sequence, so a
    // cut-off character does not match.
    auto at = [&](std::string_view s) { return in.substr(i, s.size()) == s; };
    bool done = false;
    for (auto s : kBlank) if (!done && at(s)) { out += ' '; i += s.size(); done = true; }
    for (auto s : kDrop) if (!done && at(s)) { i += s.size(); done = true; }
    if (done) continue;
    // Bytes past the end read as 0, which lies in none of the ranges below. As an example, D9 A5
    // becomes '5', from A5 minus A0.
    unsigned char c0 = in[i], c1 = i + 1 < in.size() ? in[i + 1] : 0, c2 = i + 2 < in.size() ? in[i + 2] : 0;
    if (c0 == 0xD9 && c1 >= 0xA0 && c1 <= 0xA9) { out += char('0' + (c1 - 0xA0)); i += 2; continue; }  // Arabic-Indic
    if (c0 == 0xDB && c1 >= 0xB0 && c1 <= 0xB9) { out += char('0' + (c1 - 0xB0)); i += 2; continue; }  // Persian
    if (c0 == 0xE0 && c1 == 0xA5 && c2 >= 0xA6 && c2 <= 0xAF) { out += char('0' + (c2 - 0xA6)); i += 3; continue; }  // Devanagari
    out += in[i++];
  }
  return out;
}

enum class Half { None, Am, Pm };

// Finds and removes a day-half marker: AM/PM in its Latin spellings and the common East Asian
// and Arabic ones.
Half TakeDayHalf(std::string& s) {
  struct Marker { std::string_view text; Half half; bool latin; };
  static const Marker kMarkers[] = {
      {"a. m.", Half::Am, true}, {"p. m.", Half::Pm, true}, {"a.m.", Half::Am, true}, {"p.m.", Half::Pm, true},
      {"am", Half::Am, true},    {"pm", Half::Pm, true},
      {"\xE5\x8D\x88\xE5\x89\x8D", Half::Am, false},  // 午前
      {"\xE5\x8D\x88\xE5\xBE\x8C", Half::Pm, false},  // 午後
      {"\xE4\xB8\x8A\xE5\x8D\x88", Half::Am, false},  // 上午
      {"\xE4\xB8\x8B\xE5\x8D\x88", Half::Pm, false},  // 下午
      {"\xEC\x98\xA4\xEC\xA0\x84", Half::Am, false},  // 오전
      {"\xEC\x98\xA4\xED\x9B\x84", Half::Pm, false},  // 오후
      {"\xD8\xB5", Half::Am, false},                  // ص
      {"\xD9\x85", Half::Pm, false},                  // م
  };
  // Lowering goes byte by byte and keeps the length, so a position found in the lowered copy also
  // holds in s.
  std::string lower = s;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& m : kMarkers) {
    size_t pos = (m.latin ? lower : s).find(m.text);
    if (pos == std::string::npos) continue;
    // A Latin marker stands alone, not inside a word.
    if (m.latin) {
      bool before = pos == 0 || !std::isalpha(static_cast<unsigned char>(lower[pos - 1]));
      size_t after = pos + m.text.size();
      bool behind = after >= lower.size() || !std::isalpha(static_cast<unsigned char>(lower[after]));
      if (!before || !behind) continue;
    }
    // The marker becomes a space so that digits on its two sides do not join: "2026午後3:21" turns
    // into "2026 3:21", not "20263:21".
    s = s.substr(0, pos) + " " + s.substr(pos + m.text.size());
    return m.half;
  }
  return Half::None;
}

// Collects the digit groups within [from, to). One group of over six digits empties the whole
// result, which also keeps stoi within the range of int.
std::vector<DigitRun> Runs(const std::string& s, size_t from, size_t to) {
  std::vector<DigitRun> runs;
  for (size_t i = from; i < to;) {
    if (!IsDigit(s[i])) { ++i; continue; }
    size_t b = i;
    while (i < to && IsDigit(s[i])) ++i;
    if (i - b > 6) return {};  // no date or time field is that long
    runs.push_back({b, i, std::stoi(s.substr(b, i - b))});
  }
  return runs;
}

// A two-digit 26 becomes 2026, and a Buddhist-era 2569 becomes 2026 as well.
int FixYear(int y, size_t digits) {
  if (digits == 2) return 2000 + y;
  if (y > 2400) return y - 543;  // Buddhist era, as Thai devices write it
  return y;
}

}  // namespace

std::optional<LocalDateTime> RewardDateTime::FromFields(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  if (year < 1900 || year > 9999) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  // Negative months and days become 0, which ok() rejects, as it does 31 April or 29 February in a
  // common year.
  year_month_day ymd{std::chrono::year{year}, std::chrono::month(unsigned(std::max(0, month))), std::chrono::day(unsigned(std::max(0, day)))};
  if (!ymd.ok()) return std::nullopt;
  int64_t ms = duration_cast<milliseconds>(local_days{ymd}.time_since_epoch()).count();
  ms += ((int64_t(hour) * 60 + minute) * 60 + second) * kMsPerSecond;
  return LocalDateTime{ms};
}

std::string RewardDateTime::Format(LocalDateTime t) {
  using namespace std::chrono;
  // Rounds the day count down, not towards zero, so times before 1970 keep a non-negative rest.
  // For -1 ms the day is -1 and the rest 86399 seconds, which is 23:59:59 on 1969-12-31.
  int64_t days = t.ms >= 0 ? t.ms / kMsPerDay : -((-t.ms + kMsPerDay - 1) / kMsPerDay);
  int64_t rest = (t.ms - days * kMsPerDay) / kMsPerSecond;
  year_month_day ymd{local_days{std::chrono::days{days}}};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", int(ymd.year()), unsigned(ymd.month()),
                unsigned(ymd.day()), int(rest / 3600), int(rest / 60 % 60), int(rest % 60));
  return buf;
}

std::string RewardDateTime::FormatCountdown(int64_t ms) {
  int64_t total = (ms < 0 ? -ms : ms) / kMsPerSecond;  // whole seconds, cut towards zero
  char buf[16];
  // Hours wrap at 24: 90061 seconds, or 25:01:01, shows as 01:01:01.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(total / 3600 % 24), int(total / 60 % 60), int(total % 60));
  return buf;
}

// The order of steps matters: the marker must be gone before digits are grouped, and the time is
// found first because its colon is easy to place, leaving the remaining digits for the date.
std::optional<LocalDateTime> RewardDateTime::Parse(std::string_view text, std::optional<LocalDateTime> now) {
  if (text.size() > 128) return std::nullopt;
  std::string s = Normalize(text);
  Half half = TakeDayHalf(s);

  // The time: the first "h:mm" with optional ":ss" and fraction.
  size_t colon = s.find(':');
  if (colon == std::string::npos || colon == 0 || !IsDigit(s[colon - 1])) return std::nullopt;
  size_t tb = colon;
  while (tb > 0 && IsDigit(s[tb - 1])) --tb;
  // The hour may have one or two digits, while minutes and seconds need exactly two: "9:05" is
  // accepted and "9:5" is not.
  if (colon - tb > 2) return std::nullopt;
  size_t te = colon + 1;
  std::vector<int> hms;
  hms.push_back(std::stoi(s.substr(tb, colon - tb)));
  while (true) {
    size_t b = te;
    while (te < s.size() && IsDigit(s[te])) ++te;
    if (te - b != 2) return std::nullopt;
    hms.push_back(std::stoi(s.substr(b, 2)));
    if (hms.size() < 3 && te < s.size() && s[te] == ':') { ++te; continue; }
    break;
  }
  // Stepping past the fraction keeps its digits from being taken for a date number when the date
  // follows the time.
  if (te < s.size() && (s[te] == '.' || s[te] == ',') && te + 1 < s.size() && IsDigit(s[te + 1])) {
    ++te;
    while (te < s.size() && IsDigit(s[te])) ++te;  // fractions of a second are dropped
  }
  int hour = hms[0], minute = hms[1], second = hms.size() > 2 ? hms[2] : 0;
  if (half != Half::None) {
    // With a marker the hour must be on the 12-hour clock. 12 AM becomes 0, 12 PM stays 12 and 3
    // PM becomes 15; "15:21 PM" is refused.
    if (hour < 1 || hour > 12) return std::nullopt;
    hour = hour % 12 + (half == Half::Pm ? 12 : 0);
  }

  // The date: three numbers before the time (or, failing that, after it).
  auto runs = Runs(s, 0, tb);
  if (runs.empty()) runs = Runs(s, te, s.size());
  if (runs.size() != 3) return std::nullopt;

  std::vector<std::pair<int, int>> monthDay;  // readings to try, preferred first
  int year;
  if (runs[0].length() == 4) {
    year = FixYear(runs[0].value, 4);
    monthDay.push_back({runs[1].value, runs[2].value});
  } else if (runs[2].length() == 4 || runs[2].length() == 2) {
    year = FixYear(runs[2].value, runs[2].length());
    int a = runs[0].value, b = runs[1].value;
    bool slashes = s.find('/') != std::string::npos;
    bool monthFirst = half != Half::None && slashes;
    // A number above 12 cannot be a month, so it overrules the guess: "23/12/2026 3:21 PM" is read
    // day first despite its slashes and marker.
    if (a > 12) monthFirst = false;
    else if (b > 12) monthFirst = true;
    monthDay.push_back(monthFirst ? std::pair{a, b} : std::pair{b, a});
    // The swapped reading is added just when both numbers could be months and differ; 05/05 would
    // give the same date twice.
    if (a <= 12 && b <= 12 && a != b) monthDay.push_back(monthFirst ? std::pair{b, a} : std::pair{a, b});
  } else {
    return std::nullopt;
  }

  std::vector<LocalDateTime> readings;
  for (auto [m, d] : monthDay)
    if (auto t = FromFields(year, m, d, hour, minute, second)) readings.push_back(*t);
  if (readings.empty()) return std::nullopt;
  // A single reading stands even if it lies after now, since there is nothing to choose between.
  if (readings.size() == 1 || !now) return readings[0];
  // Two readings: the latest one not after now, else the earliest.
  std::optional<LocalDateTime> best;
  // For "03/04/2026" with now at 10 March 2026, 3 April is still ahead, so 4 March wins. With now
  // at 1 May both have passed and 3 April, the later, wins.
  for (auto r : readings)
    if (r <= *now && (!best || r > *best)) best = r;
  if (best) return best;
  return *std::min_element(readings.begin(), readings.end());
}

}  // namespace tv
