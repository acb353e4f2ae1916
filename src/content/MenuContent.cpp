/*
 * Loads the menu's JSON files one after another into a single MenuContent. Each section is read on
 * its own, so a failed file leaves the others unaffected. Defaults enter in two ways: scalars
 * already hold theirs from the struct and are overwritten only by a usable value, while lists are
 * filled in afterwards if they come out empty or the wrong length.
 */
#include "content/MenuContent.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/Json.h"

namespace tv::content {

namespace {

constexpr int kStuntLevels = 12;
constexpr int kParkingLevels = 25;

// No content folder at all (a test's menu) reads as no file: the built-in defaults.
std::optional<OrderedJson> ReadObject(const AssetFolder* assets, const char* rel, Log& log) {
  if (!assets) return std::nullopt;
  return ReadJsonObjectFile(*assets / rel, log, {"Content"});
}

// Returns exactly `count` names, and none is empty. An entry that has no name, or is not an
// object, takes its position, so an unnamed third stunt level becomes "Stunt 3".
std::vector<std::string> LevelNames(const AssetFolder* assets, const char* rel, int count, const char* fallback,
                                    Log& log) {
  std::vector<std::string> names;
  if (auto doc = ReadObject(assets, rel, log)) {
    auto it = doc->find("levels");
    if (it != doc->end() && it->is_array())
      for (auto& level : *it) {
        std::string name;
        if (level.is_object()) JsonMemberReader(level, rel, &log).Read("name", name);
        names.push_back(name.empty() ? fmt::format("{} {}", fallback, names.size() + 1) : name);
      }
  }
  // A file that was not read also arrives here, with 0 names. Resizing drops surplus names or
  // appends empty ones, which the loop then numbers: with 10 of 12 stunt levels listed, the last
  // two become "Stunt 11" and "Stunt 12".
  if (int(names.size()) != count) {
    log.Warningf("Content: {} lists {} levels, the game has {}; the rest are named by number", rel, names.size(), count);
    names.resize(count);
    for (int i = 0; i < count; ++i)
      if (names[i].empty()) names[i] = fmt::format("{} {}", fallback, i + 1);
  }
  return names;
}

}  // namespace

MenuContent LoadMenuContent(const AssetFolder* assets, Log& log) {
  MenuContent c;
  c.stuntLevels = LevelNames(assets, "levels/stunt_levels.json", kStuntLevels, "Stunt", log);
  c.parkingLevels = LevelNames(assets, "levels/parking_levels.json", kParkingLevels, "Parking", log);

  // The addresses have no built-in value: without this file they stay empty strings.
  if (auto doc = ReadObject(assets, "menu/links.json", log)) {
    JsonMemberReader r(*doc, "menu/links.json", &log);
    r.Read("privacyPolicy", c.privacyPolicyUrl);
    r.Read("storePage", c.storePageUrl);
    r.Read("rateUs", c.rateUsUrl);
  }

  if (auto doc = ReadObject(assets, "menu/daily_rewards.json", log)) {
    JsonMemberReader r(*doc, "menu/daily_rewards.json", &log);
    // Read into a float first and stored in the double only when positive, so a zero or negative
    // delay in the file leaves the default of 23.
    float delay = float(c.nextRewardDelay);
    if (r.Read("nextRewardDelay", delay) && delay > 0) c.nextRewardDelay = delay;
    float check = c.checkForRewardDelay;
    if (r.Read("checkForRewardDelay", check) && check > 0) c.checkForRewardDelay = check;
    auto it = doc->find("days");
    if (it != doc->end() && it->is_array())
      for (auto& d : *it) {
        if (!d.is_object()) continue;
        JsonMemberReader dr(d, "menu/daily_rewards.json", &log);
        DailyRewardDay day;
        std::string kind;
        dr.Read("reward", kind);
        // Any other word, or none, counts as cash (0).
        day.reward = kind == "Diamond" ? 1 : kind == "Special" ? 2 : 0;
        dr.Read("value", day.value);
        // A negative value becomes 0, so a claimed day cannot take anything away.
        day.value = std::max(0, day.value);
        c.days.push_back(day);
      }
  }
  // One to seven days are taken as listed, without padding. Only a list that is too long gets its
  // own warning here; an empty one falls back silently.
  if (c.days.empty() || c.days.size() > 7) {
    if (!c.days.empty()) log.Warning("Content: the daily rewards list more than seven days; using the built-in week");
    // The seventh day pays the most: a special day would be claimed for nothing.
    c.days = {{0, 100}, {0, 200}, {1, 5}, {0, 400}, {0, 500}, {1, 10}, {1, 20}};
  }

  if (auto doc = ReadObject(assets, "menu/menu.json", log)) {
    JsonMemberReader r(*doc, "menu/menu.json", &log);
    r.Read("avatars", c.avatars);
    auto it = doc->find("settingsSliders");
    if (it != doc->end() && it->is_object()) {
      // This reader covers the nested settingsSliders object and hides the outer one until the
      // block ends.
      JsonMemberReader r(*it, "menu/menu.json", &log);
      r.Read("GeneralVol", c.generalVol);
      r.Read("MusicVol", c.musicVol);
      r.Read("DrivingVol", c.drivingVol);
      r.Read("SfxVol", c.sfxVol);
    }
  }
  if (c.avatars.empty()) c.avatars = {"ui/avatar_0.png", "ui/avatar_1.png", "ui/avatar_2.png", "ui/avatar_3.png"};
  return c;
}

}  // namespace tv::content
