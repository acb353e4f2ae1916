#include "platform/vehicle/VehicleTouchControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

void VehicleTouchControls::OnFrame() {
  const VehicleSettings* vs = engine().Get<VehicleSettings>();
  bool want = vs && vs->leftHandedControls;
  if (want != mirrored_) MirrorGroups();
  FitSafeArea();
}

void VehicleTouchControls::FitSafeArea() {
  const Screen* screen = engine().Get<Screen>();
  auto* rect = gameObject()->GetComponent<RectTransform>();
  if (!screen || !rect) return;
  const Canvas* canvas = nullptr;
  for (Transform* t = gameObject()->transform(); t && !canvas; t = t->parent()) canvas = t->gameObject()->GetComponent<Canvas>();
  float k = canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;  // pixels per canvas unit
  glm::vec2 size(screen->ScreenSize());
  UiRect safe = screen->SafeArea();
  rect->Stretch(safe.x / k, safe.y / k, (size.x - safe.x - safe.w) / k, (size.y - safe.y - safe.h) / k);
}

void VehicleTouchControls::MirrorGroups() {
  mirrored_ = !mirrored_;
  Transform* t = gameObject()->transform();
  for (Transform* child : t->children()) {
    auto* r = child->gameObject()->GetComponent<RectTransform>();
    if (!r) continue;
    float minX = r->anchorMin.x;
    r->anchorMin.x = 1 - r->anchorMax.x;
    r->anchorMax.x = 1 - minX;
    r->pivot.x = 1 - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
  }
}

}  // namespace tv
