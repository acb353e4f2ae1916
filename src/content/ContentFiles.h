#pragma once
// The game's scene files (assets/ui, assets/scenes), loaded for its builders. Component classes
// come from the engine's ComponentTypes service and files from its AssetFolder service, as the
// app provides them; a test that builds a scene without them gets every game class and the
// source tree's assets/.
#include <string_view>

#include "platform/scene/SceneFile.h"

namespace tv::content {

// The file's objects under `parent`; a file that does not load throws SceneError (the scene
// manager then shows the error screen).
SceneInstance LoadContentFile(World& world, std::string_view path, Transform* parent);

}  // namespace tv::content
