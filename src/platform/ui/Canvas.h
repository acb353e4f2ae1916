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

}  // namespace tv
