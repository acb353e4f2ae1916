#include "content/SceneErrorScreen.h"

#include "content/UiBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tv::content {

std::string WrapAtSpaces(const std::string& text, size_t maxChars) {
  std::string out = text;
  size_t lineStart = 0, lastSpace = std::string::npos;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\n') {
      lineStart = i + 1, lastSpace = std::string::npos;
      continue;
    }
    if (out[i] == ' ') lastSpace = i;
    if (i - lineStart >= maxChars && lastSpace != std::string::npos && lastSpace >= lineStart) {
      out[lastSpace] = '\n';
      lineStart = lastSpace + 1, lastSpace = std::string::npos;
    }
  }
  return out;
}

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
  // About 100 characters of 22-unit text fill the label's width.
  ui.MakeLabel("SceneErrorText", panel, Place::At({0.5f, 0.5f}, {0, 13}, {933, 200}), WrapAtSpaces(error, 100), 22,
               TextAnchor::UpperLeft);
  ui.MakeButton("SceneErrorQuitBtn", panel, Place::At({0.5f, 0}, {0, 60}, {240, 67}), "Quit")->onClick.Bind(screen, "Quit");
}

}  // namespace tv::content
