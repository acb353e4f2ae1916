/*
 * Loads a scene file through the engine's services, using its own class table or assets folder
 * where the engine has none, and turns a failed load into an exception.
 */
#include "content/ContentFiles.h"

#include "content/GameComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/io/AssetFolder.h"

namespace tv::content {

SceneInstance LoadContentFile(World& world, std::string_view path, Transform* parent) {
  SceneLoadOptions options;
  if (!world.engine().Get<ComponentTypes>()) {
    // Static, so the table is filled once, on first need, and outlives the load that points at it.
    static const ComponentTypes all = [] {
      ComponentTypes t;
      RegisterGameComponents(t);
      return t;
    }();
    options.types = &all;
  }
  if (!world.engine().Get<AssetFolder>()) options.assetsRoot = TORQUEVILLE_ASSETS_DIR;
  SceneLoad s = LoadSceneFile(world, path, parent, options);
  if (!s) throw SceneError(s.error);
  return std::move(s.scene);
}

}  // namespace tv::content
