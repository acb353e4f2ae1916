#pragma once
// What a scene shows when its build fails (a scene file missing, malformed or naming something
// unknown, a strict lookup that missed): the error on a plain screen and a way out. Built in
// code, so it needs no file of its own; it never touches the store or a save file.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace tv::content {

class SceneErrorScreen : public Component {
 public:
  std::string message;
  void Quit() { engine().Quit(0); }
  void RegisterOperations() override {
    Field("message", &SceneErrorScreen::message);
    Op("Quit", &SceneErrorScreen::Quit);
  }
};

// Breaks text into lines of at most maxChars at its spaces (a word longer than a line keeps a
// line of its own): the labels do not wrap, and an error names long paths.
std::string WrapAtSpaces(const std::string& text, size_t maxChars);

// Replaces whatever the failed build made of the scene with the error screen (the scene
// manager's build-error handler, set in RegisterScenes).
void ShowSceneError(SceneBuild& build, const std::string& error);

}  // namespace tv::content
