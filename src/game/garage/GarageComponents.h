#pragma once
// The garage library's component classes that scene files name.
#include "platform/scene/ComponentTypes.h"

namespace tv {

void RegisterGarageComponents(ComponentTypes& types);

}  // namespace tv
