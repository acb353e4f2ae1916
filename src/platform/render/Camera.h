#pragma once
// A camera at its object's transform, looking along +Z. The one tagged "MainCamera" (else the
// first enabled one) is drawn.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace tv {

class Camera : public Component {
 public:
  using RegistryBase = Camera;  // listed by World::Registered while active and enabled
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  glm::vec4 clearColor{0.45f, 0.6f, 0.8f, 1};
  int depth = 0;  // higher draws later (on top)
  void RegisterOperations() override {
    Field("fieldOfView", &Camera::fieldOfView);
    Field("nearClip", &Camera::nearClip);
    Field("farClip", &Camera::farClip);
    Field("clearColor", &Camera::clearColor);
    Field("depth", &Camera::depth);
  }
};

// One step of a field-of-view ease: `speed` degrees towards `required`. `current` takes the
// field of view read before the step; the ease ends (`easing` false) once that reading is
// within 1 degree of the target. The menu steps it per frame, the showroom per physics step.
inline void StepFieldOfView(Camera& cam, float required, float speed, float& current, bool& easing) {
  current = cam.fieldOfView;
  if (current < required) {
    cam.fieldOfView += speed;
    if (current >= required - 1) easing = false;
  } else if (current > required) {
    cam.fieldOfView -= speed;
    if (current <= required + 1) easing = false;
  }
}

}  // namespace tv
