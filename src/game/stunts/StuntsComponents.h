#pragma once
// The stunt scene's component classes, by name, for scene files.
#include "platform/scene/ComponentTypes.h"

namespace tv {

void RegisterStuntsComponents(ComponentTypes& types);

}  // namespace tv
