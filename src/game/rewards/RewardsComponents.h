#pragma once
// The daily-rewards library's component classes that scene files name.
#include "platform/scene/ComponentTypes.h"

namespace tv {

void RegisterRewardsComponents(ComponentTypes& types);

}  // namespace tv
