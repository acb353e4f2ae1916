#pragma once
// The data library's component classes that scene files name.
#include "platform/scene/ComponentTypes.h"

namespace tv {

void RegisterDataComponents(ComponentTypes& types);

}  // namespace tv
