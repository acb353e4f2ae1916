#include "platform/ui/SafeAreaFit.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tv {

void SafeAreaFit::OnFrame() { FitToSafeArea(*gameObject()); }

void FitToSafeArea(GameObject& object) {
  const Screen* screen = object.world().engine().Get<Screen>();
  auto* rect = object.GetComponent<RectTransform>();
  if (!screen || !rect) return;
  const Canvas* canvas = nullptr;
  for (Transform* t = object.transform(); t && !canvas; t = t->parent()) canvas = t->gameObject()->GetComponent<Canvas>();
  float k = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;  // pixels per canvas unit
  glm::vec2 size(screen->ScreenSize());
  UiRect safe = screen->SafeArea();
  rect->Stretch(safe.x / k, safe.y / k, (size.x - safe.x - safe.w) / k, (size.y - safe.y - safe.h) / k);
}

}  // namespace tv
