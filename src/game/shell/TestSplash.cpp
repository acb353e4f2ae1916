/*
 * Loads one scene chosen by flag, tested in the order menu, city, stunts; with none set it does
 * nothing.
 */
#include "game/shell/TestSplash.h"

#include "game/flow/SceneNames.h"
#include "platform/core/Engine.h"

namespace tv {

void TestSplash::OnStart() {
  if (mainMenu) engine().scenes().LoadScene(scenes::MainMenu);
  else if (Gameplay) engine().scenes().LoadScene(scenes::Gameplay_City);
  else if (Stunts) engine().scenes().LoadScene(scenes::Gameplay_Stunts);
}

}  // namespace tv
