/*
 * Replaces a scene that failed to build with a small card showing the error and a Quit button.
 * ShowSceneError logs the failure, clears away the partial scene, then builds the card in the same
 * world, using WrapAtSpaces to fit the message to its label.
 */
#include "content/SceneErrorScreen.h"

#include "content/UiBuilder.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv::content {

// Breaks lines by turning spaces into newlines, so the text keeps its length. With a limit of 7,
// "aaa bbb ccc" breaks after "bbb". A word longer than the limit is not cut; its line ends at the
// next space. The limit counts bytes, so accented UTF-8 letters use up more than one.
std::string WrapAtSpaces(const std::string& text, size_t maxChars) {
  std::string out = text;
  size_t lineStart = 0, lastSpace = std::string::npos;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\n') {
      lineStart = i + 1, lastSpace = std::string::npos;
      continue;
    }
    // Noted before the length test, so a space right at the limit can itself become the break and
    // the line is filled completely.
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
  // Steps still queued belong to the scene just destroyed and must not run on the error screen.
  build.steps.clear();

  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->clearColor = {0.05f, 0.05f, 0.08f, 1};
  UiBuilder ui(w);
  GameObject* canvas = ui.MakeCanvas("Canvas", 100);
  GameObject* panel = ui.MakePanel("SceneErrorPanel", canvas, Place::Centre({1000, 467}));
  auto* screen = panel->AddComponent<SceneErrorScreen>();
  // Keeps the message as it came; only the label gets the wrapped copy.
  screen->message = error;
  // The title on a strip along the top, as the game's other cards have it.
  ui.MakeImage("SceneErrorHeader", panel, Place::At({0.5f, 1}, {0, 0}, {1000, 72}), {}, {0.05f, 0.06f, 0.08f, 1})
      ->raycastTarget = false;
  ui.MakeLabel("SceneErrorTitle", panel, Place::At({0.5f, 1}, {0, -6}, {933, 60}), "The game could not open this screen", 32)->bold = true;
  // About 95 characters of 22-unit text fill the label's width.
  ui.MakeLabel("SceneErrorText", panel, Place::At({0.5f, 1}, {0, -100}, {933, 220}), WrapAtSpaces(error, 95), 22,
               TextAnchor::UpperLeft);
  // Bound by name, so the string must match the operation SceneErrorScreen offers.
  ui.MakeButton("SceneErrorQuitBtn", panel, Place::At({0.5f, 0}, {0, 60}, {240, 67}), "Quit")->onClick.Bind(screen, "Quit");
}

}  // namespace tv::content
