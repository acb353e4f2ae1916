/*
 * Binds each scene name to the builder that fills it and routes build failures to the error
 * screen. The builders run later, when a scene is built, and work on one ContentState.
 */
#include "content/Scenes.h"

#include <memory>

#include "content/SceneBuilders.h"
#include "content/SceneErrorScreen.h"
#include "game/flow/SceneNames.h"
#include "platform/core/Engine.h"

namespace tv::content {

void RegisterScenes(Engine& engine) {
  // Each lambda keeps its own shared_ptr, so the state outlives this call and a garage built for
  // one scene is found by the next.
  auto state = std::make_shared<ContentState>();
  engine.scenes().SetBuildErrorHandler(ShowSceneError);  // a broken scene shows its error, never crashes
  engine.scenes().Register(scenes::Boot, [state](SceneBuild& b) { BuildBoot(b, *state); });
  engine.scenes().Register(scenes::MainMenu, [state](SceneBuild& b) { BuildMainMenu(b, *state); });
  engine.scenes().Register(scenes::Gameplay_City, [state](SceneBuild& b) { BuildCity(b, *state); });
  engine.scenes().Register(scenes::Gameplay_Stunts, [state](SceneBuild& b) { BuildStuntsScene(b, *state); });
  engine.scenes().Register(scenes::Gameplay_Parking, [state](SceneBuild& b) { BuildParkingScene(b, *state); });
  engine.scenes().Register("TestTrack", [state](SceneBuild& b) { BuildTestTrack(b, *state); });
}

}  // namespace tv::content
