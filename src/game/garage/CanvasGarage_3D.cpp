#include "game/garage/CanvasGarage_3D.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tv {

void CanvasGarage_3D::OnStart() {
  if (!target) return;
  if (!image) image = GetComponent<Image>();
}

glm::vec2 CanvasGarage_3D::WorldToScreen(const Camera& cam, glm::vec3 world, glm::vec2 screen, bool* front) {
  const Transform* t = cam.transform();
  glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
  if (front) *front = local.z > 0;  // the camera looks along its forward (+z)
  float depth = std::max(std::abs(local.z), 1e-4f);
  float tanHalf = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  float aspect = screen.y > 0 ? screen.x / screen.y : 1;
  // Screen x follows the camera's right(), screen y its up().
  float nx = local.x / (depth * tanHalf * aspect);
  float ny = local.y / (depth * tanHalf);
  return {(nx * 0.5f + 0.5f) * screen.x, (ny * 0.5f + 0.5f) * screen.y};
}

void CanvasGarage_3D::OnFrame() {
  Transform* point = target.get();
  Camera* cam = camera.get();
  if (!point || !cam) return;
  const Screen* screen = engine().Get<Screen>();
  glm::vec2 size = screen ? glm::vec2(screen->ScreenSize()) : screenSize;
  screenPosition = WorldToScreen(*cam, point->position(), size, &inFront);
  if (place) {
    place(*this, screenPosition);
    return;
  }
  auto* r = GetComponent<RectTransform>();
  if (!r) return;
  float k = PixelsPerUnitOf(*gameObject(), size);
  glm::vec2 at = screenPosition / k;  // canvas units from the screen's bottom-left
  if (screen) {
    UiRect safe = screen->SafeArea();
    glm::vec2 lo = glm::vec2(safe.x, safe.y) / k + r->sizeDelta * r->pivot;
    glm::vec2 hi = glm::vec2(safe.x + safe.w, safe.y + safe.h) / k - r->sizeDelta * (glm::vec2(1) - r->pivot);
    at = glm::clamp(at, lo, glm::max(lo, hi));
  }
  // The anchor's point in the parent's rect, as the last layout pass placed the parent (the whole
  // canvas for the inspection view's markers, whose rect does not move).
  glm::vec2 anchor(0);
  Transform* up = transform()->parent();
  if (auto* parent = up ? up->gameObject()->GetComponent<RectTransform>() : nullptr) {
    const UiRect& p = parent->lastRect;
    anchor = glm::vec2(p.x, p.y) + r->anchorMin * glm::vec2(p.w, p.h);
  }
  r->anchoredPosition = at - anchor;
}

void CanvasGarage_3D::RegisterOperations() {
  Field("camera", &CanvasGarage_3D::camera);
  Field("target", &CanvasGarage_3D::target);
  Field("image", &CanvasGarage_3D::image);
  Field("screenSize", &CanvasGarage_3D::screenSize);
}

}  // namespace tv
