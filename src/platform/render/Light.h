#pragma once
// A directional light along its object's +Z.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace tv {

class Light : public Component {
 public:
  using RegistryBase = Light;  // listed by World::Registered while active and enabled
  glm::vec3 color{1, 0.96f, 0.9f};
  float intensity = 1;
  bool shadows = true;
  void RegisterOperations() override {
    Field("color", &Light::color);
    Field("intensity", &Light::intensity);
    Field("shadows", &Light::shadows);
  }
};

}  // namespace tv
