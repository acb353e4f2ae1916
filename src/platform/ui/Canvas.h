#pragma once
// The root of a UI tree. Its reference resolution is scaled to the screen: the scale factor
// blends the width and height ratios (in log space) by matchWidthOrHeight (0 width, 1 height),
// so a 1280x720 layout keeps its proportions at any window size.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"

namespace tv {

class Canvas : public Component {
 public:
  using RegistryBase = Canvas;  // listed by World::Registered while active and enabled
  glm::vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // higher draws on top and is hit first

  // Pixels per canvas unit for a screen of that size.
  float ScaleFactorFor(glm::vec2 screenSize) const;
  // The last scale factor a layout pass used (1 before the first).
  float scaleFactor = 1;

  void RegisterOperations() override {
    Field("referenceResolution", &Canvas::referenceResolution);
    Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    Field("sortOrder", &Canvas::sortOrder);
  }
};

// The canvas whose scale lays this object out: the outermost one above it (or itself); null when
// it is on none.
const Canvas* RootCanvasOf(GameObject& object);
// Pixels per canvas unit of the object on a screen of that size, worked out from the screen
// itself (1 off any canvas): the layout pass that stores the scale on the canvas runs after the
// frame's components, so the stored value is a frame old after a resize.
float PixelsPerUnitOf(GameObject& object, glm::vec2 screenSize);

}  // namespace tv
