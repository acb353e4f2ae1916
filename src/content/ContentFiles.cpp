#include "content/ContentFiles.h"

#include "content/GameComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/io/AssetFolder.h"

namespace tv::content {

namespace {

SceneLoadOptions ContentOptions(World& world) {
  SceneLoadOptions options;
  if (!world.engine().Get<ComponentTypes>()) {
    static const ComponentTypes all = [] {
      ComponentTypes t;
      RegisterGameComponents(t);
      return t;
    }();
    options.types = &all;
  }
  if (!world.engine().Get<AssetFolder>()) options.assetsRoot = TORQUEVILLE_ASSETS_DIR;
  return options;
}

}  // namespace

SceneInstance LoadContentFile(World& world, std::string_view path, Transform* parent) {
  SceneLoad s = LoadSceneFile(world, path, parent, ContentOptions(world));
  if (!s) throw SceneError(s.error);
  return std::move(s.scene);
}

SceneInstance LoadContentTemplate(World& world, std::string_view templateRef, Transform* parent) {
  SceneLoad s = InstantiateTemplate(world, templateRef, parent, ContentOptions(world));
  if (!s) throw SceneError(s.error);
  return std::move(s.scene);
}

}  // namespace tv::content
