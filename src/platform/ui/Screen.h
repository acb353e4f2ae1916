#pragma once
// What the game reads about the screen: size in pixels, dpi and the safe area. Both render back
// ends answer it (the null one with configured values), so layout and hit testing work headless.
#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

namespace tv {

class Screen {
 public:
  virtual ~Screen() = default;
  virtual glm::ivec2 ScreenSize() const = 0;  // drawable pixels
  virtual float Dpi() const = 0;              // 0 when unknown
  // The part of the screen clear of notches and rounded corners, in pixels from the bottom-left.
  virtual UiRect SafeArea() const = 0;
};

// A screen of fixed metrics: the null back end, and tests.
class FixedScreen : public Screen {
 public:
  glm::ivec2 size{1280, 720};
  float dpi = 96;
  UiRect safeArea{0, 0, 0, 0};  // zero size: the whole screen

  glm::ivec2 ScreenSize() const override { return size; }
  float Dpi() const override { return dpi; }
  UiRect SafeArea() const override {
    return safeArea.w > 0 && safeArea.h > 0 ? safeArea : UiRect{0, 0, float(size.x), float(size.y)};
  }
};

}  // namespace tv
