#include "content/Scenes.h"

#include <memory>

#include "content/SceneBuilders.h"
#include "content/SceneErrorScreen.h"
#include "game/shell/SceneNames.h"
#include "platform/core/Engine.h"

namespace tv::content {

void RegisterScenes(Engine& engine) {
  auto state = std::make_shared<ContentState>();
  engine.scenes().SetBuildErrorHandler(ShowSceneError);  // a broken scene shows its error, never crashes
  engine.scenes().Register(scenes::Boot, [state](SceneBuild& b) { BuildBoot(b, *state); });
  engine.scenes().Register(scenes::MainMenu, [state](SceneBuild& b) { BuildMainMenu(b, *state); });
  for (const char* driving : {scenes::Gameplay_City, scenes::Gameplay_Parking, scenes::Gameplay_Stunts})
    engine.scenes().Register(driving, [state](SceneBuild& b) { BuildDrivingPlaceholder(b, *state); });
  engine.scenes().Register("TestTrack", [state](SceneBuild& b) { BuildTestTrack(b, *state); });
}

}  // namespace tv::content
