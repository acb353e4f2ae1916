/*
 * Shows a toast by loading a copy of the template, writing the text, placing the box and leaving
 * removal to a small component on the copy. ShowMessage does the loading and passes the root to
 * Present, which returns the live copy, or destroys it and returns null.
 */
#include "game/shell/SSTools.h"

#include "platform/core/Engine.h"
#include "platform/scene/SceneFile.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tv {

namespace {
// Destroys its object after a span of game time, as a timed destroy of the copy would.
class MessageLifetime : public Component {
 public:
  float seconds = 2;
  void OnFrame() override {
    seconds -= time().deltaTime();
    if (seconds <= 0) world().Destroy(gameObject());
  }
};
}  // namespace

float SSTools::Seconds(Time time) {
  switch (time) {
    case Time::threeSecond: return 3;
    case Time::twoSecond: return 2;
    case Time::oneSecond: return 1;
  }
  // Reached only by a value outside the enum, such as a cast integer; it gets two seconds.
  return 2;
}

GameObject* SSTools::Present(World& world, GameObject& copy_, std::string_view message, Position position, Time time) {
  GameObject* copy = &copy_;
  Transform* box = copy->transform()->GetChild(0);
  Transform* label = box ? box->GetChild(0) : nullptr;
  Text* text = label ? label->gameObject()->GetComponent<Text>() : nullptr;
  if (!text) {
    world.engine().log().Errorf("SSTools: the message template '{}' has no text on its first child's first child",
                                copy->name());
    world.Destroy(copy);
    return nullptr;
  }
  text->text = std::string(message);
  if (auto* rect = box->gameObject()->GetComponent<RectTransform>()) {
    bool bottom = position == Position::bottom;
    // Equal minimum and maximum anchors pin the box to one point, so it does not stretch with its
    // parent; the pivot on the same edge makes the 100-unit offset the gap between that edge and
    // the box.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, bottom ? 0.0f : 1.0f};
    rect->anchoredPosition = {0, bottom ? 100.0f : -100.0f};
  }
  copy->AddComponent<MessageLifetime>()->seconds = Seconds(time);
  copy->SetActive(true);
  return copy;
}

}  // namespace tv

namespace tv {

GameObject* SSTools::ShowMessage(World& world, std::string_view message, Position position, Time time) {
  // Every message loads its own copy of the template.
  SceneLoad load = InstantiateTemplate(world, kMessageTemplate);
  if (!load || !load.scene.root()) {
    world.engine().log().Errorf("SSTools: no message template '{}'; '{}' is not shown", kMessageTemplate, message);
    return nullptr;
  }
  return Present(world, *load.scene.root(), message, position, time);
}

}  // namespace tv
