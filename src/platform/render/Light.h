#pragma once
// A directional light along its object's +Z.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class Light : public Component {
 public:
  using RegistryBase = Light;  // listed by World::Registered while active and enabled
  glm::vec3 color{1, 0.96f, 0.9f};
  float intensity = 1;
  bool shadows = true;
};

}  // namespace tv
