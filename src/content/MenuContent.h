#pragma once
// The main menu's content from assets/: level lists, browser addresses, daily rewards, avatars
// and the volume sliders' first values. A missing or broken file is logged and replaced by
// built-in values, so the menu always builds.
#include <string>
#include <vector>

namespace tv {
class Log;
struct AssetFolder;
namespace content {

struct DailyRewardDay {
  int reward = 0;  // 0 cash, 1 diamond, 2 special
  int value = 0;
};

struct MenuContent {
  std::vector<std::string> stuntLevels;
  std::vector<std::string> parkingLevels;
  std::string privacyPolicyUrl, storePageUrl, rateUsUrl;
  std::vector<DailyRewardDay> days;
  double nextRewardDelay = 23.0;
  float checkForRewardDelay = 2.0f;
  std::vector<std::string> avatars;
  float generalVol = 1, musicVol = 1, drivingVol = 1, sfxVol = 1;
};

MenuContent LoadMenuContent(const AssetFolder* assets, Log& log);

}  // namespace content
}  // namespace tv
