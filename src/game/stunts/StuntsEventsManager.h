#pragma once
// The main menu's list of stunt levels: locks from the highest unlocked level, stars and the
// latest time of each finished level, and a video unlock on the first locked level.
#include <string>
#include <vector>

#include "game/flow/LevelList.h"
#include "game/levels/LevelListColors.h"
#include "game/levels/LevelUnlockButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

class StuntsEventsManager : public LevelList {
 public:
  struct Missions {
    Ref<Text> Name;
    Ref<Text> Number;
    Ref<Button> button;
    Ref<Button> rewardedLevelBtn;  // found at start: child 5 of `button`
    Ref<Text> BestTime;
    Ref<Image> Lock;
    Ref<Image> Star;
  };

  std::vector<std::string> Stars_Filled;  // star pictures by star count 0..3
  std::vector<Missions> missions;
  int rewardedLevelNum = 0;
  LevelListColors colors;

  void OnStart() override;
  int LevelCount() const override { return int(missions.size()); }
  void RegisterOperations() override;

  void GetRewardedButtonRef();
  void UpdateStuntsEventsUI();
  void SelectStuntsEvent(int index);
  void ShowRewardedBtn();
  void WatchRewardedToUnlock();
  void RewardedLevel();
  void PlayBtnAnimations();

 private:
  int HighestUnlocked();
  LevelUnlockButton unlockButton_;
};

}  // namespace tv
