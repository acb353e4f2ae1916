#pragma once
// What the game reads about the screen: size in pixels, dpi and the safe area. Both render back
// ends answer it (the null one with configured values), so layout and hit testing work headless.
#include <glm/glm.hpp>

#include "platform/ui/UiRect.h"

namespace tv {

// How far the safe area keeps from each edge of the screen, in pixels. Desktops have none; a
// phone's cutouts come from the platform, and `--safe-area L,T,R,B` sets them by hand.
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
  // The screen of that size less the insets (pixels from the bottom-left). Insets that would
  // leave nothing are scaled down so at least a pixel of each axis stays.
  UiRect Apply(glm::ivec2 size) const {
    auto axis = [](float a, float b, float length, float& from, float& span) {
      a = a > 0 ? a : 0, b = b > 0 ? b : 0;
      float room = length - 1;
      if (a + b > room) {
        float k = room > 0 ? room / (a + b) : 0;
        a *= k, b *= k;
      }
      from = a, span = length - a - b;
    };
    UiRect r;
    axis(left, right, float(size.x), r.x, r.w);
    axis(bottom, top, float(size.y), r.y, r.h);
    return r;
  }
};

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
  UiRect safeArea{0, 0, 0, 0};  // zero size: the whole screen less the insets
  SafeInsets insets;

  glm::ivec2 ScreenSize() const override { return size; }
  float Dpi() const override { return dpi; }
  UiRect SafeArea() const override { return safeArea.w > 0 && safeArea.h > 0 ? safeArea : insets.Apply(size); }
};

}  // namespace tv
