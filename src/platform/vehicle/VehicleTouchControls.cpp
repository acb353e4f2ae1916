/*
 * Compares the left-handed setting with the current layout each frame and flips the groups only
 * when they differ; without settings the layout is right-handed.
 */
#include "platform/vehicle/VehicleTouchControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeAreaFit.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

void VehicleTouchControls::OnFrame() {
  const VehicleSettings* vs = engine().Get<VehicleSettings>();
  bool want = vs && vs->leftHandedControls;
  if (want != mirrored_) MirrorGroups();
  FitToSafeArea(*gameObject());
}

void VehicleTouchControls::MirrorGroups() {
  mirrored_ = !mirrored_;
  Transform* t = gameObject()->transform();
  for (Transform* child : t->children()) {
    auto* r = child->gameObject()->GetComponent<RectTransform>();
    if (!r) continue;
    float minX = r->anchorMin.x;
    // Min and max trade places so min stays the smaller: 0.1 to 0.3 becomes 0.7 to 0.9.
    r->anchorMin.x = 1 - r->anchorMax.x;
    r->anchorMax.x = 1 - minX;
    r->pivot.x = 1 - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
  }
}

}  // namespace tv
