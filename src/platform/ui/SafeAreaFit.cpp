/*
 * Measures the screen, the canvas scale and the parent each frame and, when something differs from
 * the last fit, turns the safe area's pixel insets into stretch margins in canvas units.
 */
#include "platform/ui/SafeAreaFit.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tv {

void SafeAreaFit::OnFrame() {
  const Screen* screen = world().engine().Get<Screen>();
  if (!screen || !GetComponent<RectTransform>()) return;
  Seen now;
  now.screen = glm::vec2(screen->ScreenSize());
  now.safe = screen->SafeArea();
  now.scale = PixelsPerUnitOf(*gameObject(), now.screen);
  // The parent's size is the one its last layout pass stored, so a resize is noticed only after
  // that pass.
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
  float k = PixelsPerUnitOf(object, size);
  UiRect safe = screen->SafeArea();
  // Pixels over pixels per unit: a screen 2000 wide with safe x 100 and width 1800 at k 2 gives
  // margins of 50 left and right.
  rect->Stretch(safe.x / k, safe.y / k, (size.x - safe.x - safe.w) / k, (size.y - safe.y - safe.h) / k);
}

}  // namespace tv
