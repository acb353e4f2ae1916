/*
 * Pays a claimed day by adding its amount to an integer balance in the progress store. The cash
 * and diamond operations differ in the key they pass; both end in Credit, which finds the live
 * calendar through its static instance and looks up the day there. A missing calendar, key or day
 * button ends in a logged warning with the store untouched.
 */
#include "game/rewards/FC_CustomRewardMethods.h"

#include "game/data/Economy.h"
#include "game/rewards/FC_DailyRewardButton.h"
#include "game/rewards/FC_DailyRewards.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace tv {

void FC_CustomRewardMethods::RegisterOperations() {
  Field("cashRewardID", &FC_CustomRewardMethods::cashRewardID);
  Field("diamondRewardID", &FC_CustomRewardMethods::diamondRewardID);
  Field("specialRewardID", &FC_CustomRewardMethods::specialRewardID);
  Op("GiveCashReward", &FC_CustomRewardMethods::GiveCashReward);
  Op("GiveDiamondReward", &FC_CustomRewardMethods::GiveDiamondReward);
  Op("GiveSpecialReward", &FC_CustomRewardMethods::GiveSpecialReward);
}

void FC_CustomRewardMethods::GiveCashReward() { Credit(cashRewardID); }
void FC_CustomRewardMethods::GiveDiamondReward() { Credit(diamondRewardID); }

// The amount is that of the day at the calendar's current index: the claim advances the index
// only after crediting.
void FC_CustomRewardMethods::Credit(const std::string& key) {
  FC_DailyRewards* calendar = FC_DailyRewards::instance.get();
  Store& store = ProgressStore(engine());
  if (!calendar || key.empty()) {
    log().Warning("FC_CustomRewardMethods: no calendar, store or reward key; nothing credited");
    return;
  }
  FC_DailyRewardButton* day = calendar->DayAt(calendar->nextRewardIndex);
  if (!day) {
    log().Warningf("FC_CustomRewardMethods: no day button at index {}; nothing credited", calendar->nextRewardIndex);
    return;
  }
  // A key not yet in the store counts as 0, so a first 500 leaves 500; with 200 already there, 700
  // is written.
  store.SetInt(key, SaturatingAdd(store.GetInt(key, 0), day->rewardValue));
}

}  // namespace tv
