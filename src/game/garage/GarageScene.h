#pragma once
// Whether a component runs in the main menu's garage (the menu scene is loaded and active), as
// opposed to a driving scene.
#include "game/flow/SceneNames.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace tv::garage {

inline bool InMainMenu(const Component& c) { return c.engine().scenes().activeSceneName() == scenes::MainMenu; }

}  // namespace tv::garage
