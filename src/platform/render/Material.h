#pragma once
// A material: colour, main texture and normal map by asset name. Renderers hold materials by
// shared pointer: copies of a model share them, so a colour set on a shared material shows on
// every copy (the car record's appliers rely on this).
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace tv {

struct Material {
  std::string name;
  glm::vec4 color{1, 1, 1, 1};
  std::string mainTexture;  // asset name; empty: none
  std::string normalMap;    // asset name; empty: none
  glm::vec2 textureScale{1, 1};
  glm::vec2 textureOffset{0, 0};
  glm::vec3 emission{0, 0, 0};
  float smoothness = 0.5f;

  static std::shared_ptr<Material> Make(std::string name, glm::vec4 color = glm::vec4(1)) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
  }
};

}  // namespace tv
