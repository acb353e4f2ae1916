/*
 * Loads the main menu through the engine's scene service, bypassing LoadingManager.
 */
#include "game/shell/demoscene_Test.h"

#include "game/flow/SceneNames.h"
#include "platform/core/Engine.h"

namespace tv {

void demoscene_Test::Next_Scene() { engine().scenes().LoadScene(scenes::MainMenu); }

}  // namespace tv
