/*
 * Follows the renderer's quality level and sets the player camera's far clip distance to match.
 * OnLateFrame compares levels and calls Apply only on a change.
 */
#include "game/city/CityQualityLevels.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace tv {

void CityQualityLevels::RegisterOperations() {
  Field("drawDistance", &CityQualityLevels::drawDistance);
  Field("PlayerCamera", &CityQualityLevels::PlayerCamera);
  Field("appliedLevel", &CityQualityLevels::appliedLevel);
  Op("Apply", &CityQualityLevels::Apply);
}

void CityQualityLevels::OnLateFrame() {
  Renderer* r = engine().Get<Renderer>();
  if (!r) return;
  int level = r->quality().level();
  if (level != appliedLevel) Apply(level);
}

void CityQualityLevels::Apply(int level) {
  // Recorded before the checks below, so an unusable distance is warned about once and not on
  // every frame.
  appliedLevel = level;
  if (drawDistance.empty()) return;
  // With the six default distances, level 7 is clamped to index 5 (1000 m) and level -1 to index 0
  // (90 m).
  float far = drawDistance[std::clamp(level, 0, int(drawDistance.size()) - 1)];
  if (!std::isfinite(far) || far <= 1) {
    log().Warningf("CityQualityLevels: draw distance {} for level {} is not a distance; the camera keeps its own", far, level);
    return;
  }
  Camera* cam = PlayerCamera.get();
  if (!cam)
    if (GameObject* tagged = world().FindWithTag("MainCamera")) cam = tagged->GetComponent<Camera>();
  if (cam) cam->farClip = far;
}

}  // namespace tv
