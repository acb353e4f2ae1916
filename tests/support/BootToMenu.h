#pragma once
// Boots the game as the app does: every scene registered, the boot splash first, and frames (at
// most ~20 s of them) while the splash loads the main menu in the background; then two more, so
// the menu's start hooks have run. False when the menu never became the active scene.
#include "content/Scenes.h"
#include "game/flow/SceneNames.h"
#include "support/TestEngine.h"

namespace tv::test {

inline bool BootToMenu(TestEngine& t) {
  content::RegisterScenes(t.engine);
  t.engine.scenes().LoadScene(content::kFirstScene);
  t.engine.scenes().ApplyPendingSwitch();
  for (int i = 0; i < 60 * 20 && t.engine.scenes().activeSceneName() != scenes::MainMenu; ++i) t.Frames(1);
  t.Frames(2);
  return t.engine.scenes().activeSceneName() == scenes::MainMenu;
}

}  // namespace tv::test
