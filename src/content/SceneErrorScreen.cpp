#include "content/SceneErrorScreen.h"

#include "content/UiBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tv::content {

void ShowSceneError(SceneBuild& build, const std::string& error) {
  World& w = build.world;
  w.engine().log().Errorf("Scene '{}' could not be built: {}", build.name, error);
  w.DestroyScene(w.buildScene());  // nothing half-built stays behind
  build.steps.clear();

  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->clearColor = {0.05f, 0.05f, 0.08f, 1};
  UiBuilder ui(w);
  GameObject* canvas = ui.MakeCanvas("Canvas", 100);
  GameObject* panel = ui.MakePanel("SceneErrorPanel", canvas, Place::Centre({1000, 467}));
  auto* screen = panel->AddComponent<SceneErrorScreen>();
  screen->message = error;
  ui.MakeLabel("SceneErrorTitle", panel, Place::At({0.5f, 1}, {0, -60}, {933, 60}), "The game could not open this screen", 35)->bold = true;
  ui.MakeLabel("SceneErrorText", panel, Place::At({0.5f, 0.5f}, {0, 13}, {933, 200}), error, 20, TextAnchor::UpperLeft);
  ui.MakeButton("SceneErrorQuitBtn", panel, Place::At({0.5f, 0}, {0, 60}, {240, 67}), "Quit")->onClick.Bind(screen, "Quit");
}

}  // namespace tv::content
