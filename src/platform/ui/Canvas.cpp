/*
 * Works out how many pixels a canvas unit covers on a given screen. PixelsPerUnitOf finds the
 * outermost canvas above an object, then has it blend the two axis ratios; without a canvas, or
 * with sizes of zero or less, the result is 1.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace tv {

float Canvas::ScaleFactorFor(glm::vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
  // Blending the exponents gives a weighted geometric mean: ratios 2 and 1 at m = 0.5 give 2^0.5,
  // about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

const Canvas* RootCanvasOf(GameObject& object) {
  const Canvas* canvas = nullptr;
  // Walks on to the root without stopping at a match, so the last canvas found is the outermost.
  for (Transform* t = object.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) canvas = c;
  return canvas;
}

float PixelsPerUnitOf(GameObject& object, glm::vec2 screen) {
  const Canvas* canvas = RootCanvasOf(object);
  float k = canvas ? canvas->ScaleFactorFor(screen) : 1;
  return k > 0 ? k : 1;
}

}  // namespace tv
