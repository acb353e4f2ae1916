#include "content/Scenes.h"

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace tv::content {

void RegisterScenes(Engine& engine) {
  // The boot splash proper comes with the data and boot layer; until then a title card.
  engine.scenes().Register("Boot", [](SceneBuild& b) {
    GameObject* canvas = b.world.CreateObject("Canvas");
    GameObject* title = b.world.CreateObject("Title", canvas->transform());
    title->AddComponent<Text>()->text = "Torqueville";
  });
  RegisterTestTrack(engine);
}

}  // namespace tv::content
