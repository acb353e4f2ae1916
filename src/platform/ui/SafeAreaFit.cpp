#include "platform/ui/SafeAreaFit.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tv {

namespace {

// The canvas the layout scales this object by: the outermost one above it.
const Canvas* RootCanvasOf(GameObject& object) {
  const Canvas* canvas = nullptr;
  for (Transform* t = object.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
  return canvas;
}

// Pixels per canvas unit on this screen, worked out from the screen itself: the layout pass that
// stores it on the canvas runs after the frame's components, so its value is a frame old.
float ScaleOn(const Canvas* canvas, glm::vec2 screen) {
  float k = canvas ? canvas->ScaleFactorFor(screen) : 1;
  return k > 0 ? k : 1;
}

}  // namespace

void SafeAreaFit::OnFrame() {
  const Screen* screen = world().engine().Get<Screen>();
  if (!screen || !GetComponent<RectTransform>()) return;
  Seen now;
  now.screen = glm::vec2(screen->ScreenSize());
  now.safe = screen->SafeArea();
  now.scale = ScaleOn(RootCanvasOf(*gameObject()), now.screen);
  Transform* up = transform()->parent();
  if (auto* parent = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr)
    now.parent = {parent->lastRect.w, parent->lastRect.h};
  if (layouts_ > 0 && now == seen_) return;
  seen_ = now;
  ++layouts_;
  FitToSafeArea(*gameObject());
}

void FitToSafeArea(GameObject& object) {
  const Screen* screen = object.world().engine().Get<Screen>();
  auto* rect = object.GetComponent<RectTransform>();
  if (!screen || !rect) return;
  glm::vec2 size(screen->ScreenSize());
  float k = ScaleOn(RootCanvasOf(object), size);  // pixels per canvas unit
  UiRect safe = screen->SafeArea();
  rect->Stretch(safe.x / k, safe.y / k, (size.x - safe.x - safe.w) / k, (size.y - safe.y - safe.h) / k);
}

}  // namespace tv
