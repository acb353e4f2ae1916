#pragma once
// The main menu's list of parking levels: locks from the highest unlocked level, a filled star
// on every finished level, and a video unlock on the first locked level. Parking shows no times.
#include <string>
#include <vector>

#include "game/flow/LevelList.h"
#include "game/levels/LevelListColors.h"
#include "game/levels/LevelUnlockButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

class ParkingEventsManager : public LevelList {
 public:
  struct Missions {
    Ref<Text> Name;
    Ref<Text> Number;
    Ref<Button> button;
    Ref<Button> rewardedLevelBtn;  // found at start: child 5 of `button`
    Ref<Image> Lock;
    Ref<Image> Star;
  };

  std::vector<Missions> missions;
  int rewardedLevelNum = 0;
  std::string EmptyStar = "star_empty";
  std::string FilledStar = "star_filled";
  LevelListColors colors;

  void OnStart() override;
  int LevelCount() const override { return int(missions.size()); }
  void RegisterOperations() override;

  void GetRewardedButtonRef();
  void UpdateStuntsEventsUI();  // the parking list's refresh carries this name too
  void SelectParkingEvent(int index);
  void ShowRewardedBtn();
  void WatchRewardedToUnlock();
  void RewardedLevel();
  void PlayBtnAnimations();

 private:
  int HighestUnlocked();
  LevelUnlockButton unlockButton_;
};

}  // namespace tv
