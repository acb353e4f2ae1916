#pragma once
// One day of the daily-reward calendar: what it pays and its face (icon, amount, day label).
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

class FC_DailyRewardButton : public Component {
 public:
  enum class Reward { Cash = 0, Diamond = 1, Special = 2 };
  enum class RewardDay { Day1 = 0, Day2, Day3, Day4, Day5, Day6, Day7 };

  Reward _reward = Reward::Cash;
  RewardDay rewardDay = RewardDay::Day1;
  int rewardValue = 0;
  Ref<Image> rewardIcon;
  Ref<Text> rewardText;
  Ref<Text> dayText;

  void OnStart() override { UpdateButtonUI(); }
  void RegisterOperations() override;

  void UpdateButtonUI();
  void CollectReward() {}  // the claim button claims; a day button only shows its day
};

}  // namespace tv
