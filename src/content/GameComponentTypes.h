#pragma once
// Every component class a scene file may name: the engine's own and the game's, by library.
// The app (and tests that load the game's scene files) fill one table with this and provide it:
//
//   ComponentTypes types;
//   content::RegisterGameComponents(types);
//   engine.Provide<ComponentTypes>(&types);
//
// A game library adds its classes in its own Register...Components function, called from here.
#include "platform/scene/ComponentTypes.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types);

}  // namespace tv::content
