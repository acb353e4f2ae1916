/*
 * Writes a day's label, amount and icon into its widgets, taking the icon names from the live
 * calendar. It runs at start and can be called again, since it just overwrites texts and sprite.
 */
#include "game/rewards/FC_DailyRewardButton.h"

#include <fmt/format.h>

#include "game/rewards/FC_DailyRewards.h"

namespace tv {

void FC_DailyRewardButton::RegisterOperations() {
  Field("_reward", &FC_DailyRewardButton::_reward);
  Field("rewardDay", &FC_DailyRewardButton::rewardDay);
  Field("rewardValue", &FC_DailyRewardButton::rewardValue);
  Field("rewardIcon", &FC_DailyRewardButton::rewardIcon);
  Field("rewardText", &FC_DailyRewardButton::rewardText);
  Field("dayText", &FC_DailyRewardButton::dayText);
  Op("UpdateButtonUI", &FC_DailyRewardButton::UpdateButtonUI);
  Op("CollectReward", &FC_DailyRewardButton::CollectReward);
}

void FC_DailyRewardButton::UpdateButtonUI() {
  int day = int(rewardDay);
  // The enum counts from 0, so value 2 reads "Day 3"; a value outside 0 to 6 leaves the text as
  // the scene had it.
  if (dayText && day >= 0 && day <= 6) dayText->text = fmt::format("Day {}", day + 1);
  FC_DailyRewards* calendar = FC_DailyRewards::instance.get();
  const char* label = nullptr;
  std::string icon;
  switch (_reward) {
    case Reward::Cash: label = "Cash: "; if (calendar) icon = calendar->iconCashSprite; break;
    case Reward::Diamond: label = "Diamond: "; if (calendar) icon = calendar->iconDiamondSprite; break;
    case Reward::Special: label = "Special: "; if (calendar) icon = calendar->iconSpecialSprite; break;
  }
  if (!label) return;
  if (rewardText) rewardText->text = label + std::to_string(rewardValue);
  // Without a calendar there is no icon name, so the scene's sprite stays while the amount is
  // still shown.
  if (rewardIcon && calendar) rewardIcon->sprite = icon;
}

}  // namespace tv
