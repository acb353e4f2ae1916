/*
 * Adds the crediting, day-button and calendar components to the registry passed in, so that scene
 * loading can find them.
 */
#include "game/rewards/RewardsComponents.h"

#include "game/rewards/FC_CustomRewardMethods.h"
#include "game/rewards/FC_DailyRewardButton.h"
#include "game/rewards/FC_DailyRewards.h"

namespace tv {

void RegisterRewardsComponents(ComponentTypes& types) {
  types.Add<FC_CustomRewardMethods>();
  types.Add<FC_DailyRewardButton>();
  types.Add<FC_DailyRewards>();
}

}  // namespace tv
