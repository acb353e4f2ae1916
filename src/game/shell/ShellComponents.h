#pragma once
// The shell library's component classes that scene files name.
#include "platform/scene/ComponentTypes.h"

namespace tv {

void RegisterShellComponents(ComponentTypes& types);

}  // namespace tv
