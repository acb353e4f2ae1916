#pragma once
// A camera at its object's transform, looking along +Z. The one tagged "MainCamera" (else the
// first enabled one) is drawn.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  glm::vec4 clearColor{0.45f, 0.6f, 0.8f, 1};
  int depth = 0;  // higher draws later (on top)
};

}  // namespace tv
