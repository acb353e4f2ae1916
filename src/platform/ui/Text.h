/*
 * Holds a label's string and style as plain fields and registers them by name; it does no
 * measuring or drawing itself.
 */
#pragma once
// A text label.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/GameObject.h"

namespace tv {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
 public:
  // Written directly, with no change event, so a reader has to look at it again to notice new
  // text.
  std::string text;
  glm::vec4 color{1, 1, 1, 1};
  int fontSize = 24;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;

  void RegisterOperations() override {
    Field("text", &Text::text);
    Field("color", &Text::color);
    Field("fontSize", &Text::fontSize);
    Field("alignment", &Text::alignment);
    Field("bold", &Text::bold);
  }
};

}  // namespace tv
