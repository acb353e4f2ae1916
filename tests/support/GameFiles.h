#pragma once
// The game's component classes and its assets folder, as the app loads its scene files: for tests
// that load a real file straight into a world.
#include "content/GameComponentTypes.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/SceneFile.h"

namespace tv::test {

struct GameFiles {
  ComponentTypes types;
  SceneLoadOptions options;
  GameFiles() {
    content::RegisterGameComponents(types);
    options.types = &types;
    options.assetsRoot = TV_ASSETS_DIR;
  }
};

}  // namespace tv::test
