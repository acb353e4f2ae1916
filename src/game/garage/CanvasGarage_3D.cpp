#include "game/garage/CanvasGarage_3D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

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
  screenPosition = WorldToScreen(*cam, point->position(), screenSize, &inFront);
  if (place) place(*this, screenPosition);
  else if (auto* r = GetComponent<RectTransform>()) r->anchoredPosition = screenPosition;
}

void CanvasGarage_3D::RegisterOperations() {
  Field("camera", &CanvasGarage_3D::camera);
  Field("target", &CanvasGarage_3D::target);
  Field("image", &CanvasGarage_3D::image);
  Field("screenSize", &CanvasGarage_3D::screenSize);
}

}  // namespace tv
