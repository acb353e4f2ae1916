#pragma once
// An image: a picture by asset name, a tint and a fill amount (for radial and bar fills).
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"

namespace tv {

class Image : public Component {
 public:
  std::string sprite;  // asset name of the picture; empty: a plain rectangle
  glm::vec4 color{1, 1, 1, 1};
  float fillAmount = 1;
};

}  // namespace tv
