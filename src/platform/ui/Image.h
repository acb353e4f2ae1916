#pragma once
// An image: a picture by asset name, a tint and a fill amount (for radial and bar fills).
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"

namespace tv {

class Image : public Component {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::string sprite;  // asset name of the picture (a PNG under assets/); empty: a plain rectangle
  glm::vec4 color{1, 1, 1, 1};
  float fillAmount = 1;
  Type type = Type::Simple;  // fillAmount only shows on Filled images
  FillMethod fillMethod = FillMethod::Horizontal;
  // Catches the pointer: a panel's background stops clicks reaching what lies under it.
  bool raycastTarget = true;

  void RegisterOperations() override {
    Field("sprite", &Image::sprite);
    Field("color", &Image::color);
    Field("fillAmount", &Image::fillAmount);
    Field("type", &Image::type);
    Field("fillMethod", &Image::fillMethod);
    Field("raycastTarget", &Image::raycastTarget);
  }
};

}  // namespace tv
