#pragma once
// A UI rectangle relative to its parent's: anchors (fractions of the parent, 0,0 = bottom-left)
// pick a point or a stretch region, the pivot is the point of this rectangle placed at the
// anchored position, and the size adds to the anchor region. Units are canvas units (the
// canvas's reference resolution scaled to the screen), y up.
#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/ui/UiRect.h"

namespace tv {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};  // pivot relative to the anchor reference point
  glm::vec2 sizeDelta{100, 100};     // size minus the anchor region's size

  // The rectangle inside a parent rectangle (both in canvas units, y up).
  UiRect ComputeRect(const UiRect& parent) const;

  // Lower-left and upper-right corners relative to their anchors.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1) - pivot); }
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  void SetSize(glm::vec2 size) { sizeDelta = size; }  // for point anchors: the size itself
  void SetHeight(float h) { sizeDelta.y = h; }
  void SetWidth(float w) { sizeDelta.x = w; }

  // Presets: a fixed-size box at an anchor point, or a stretch across the parent with margins.
  void SetAnchor(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec2 pivotAt = {-1, -1});
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // Filled in by every layout pass (drawing or hit testing): the last rectangle in canvas units.
  UiRect lastRect;

  void RegisterOperations() override {
    Field("anchorMin", &RectTransform::anchorMin);
    Field("anchorMax", &RectTransform::anchorMax);
    Field("pivot", &RectTransform::pivot);
    Field("anchoredPosition", &RectTransform::anchoredPosition);
    Field("sizeDelta", &RectTransform::sizeDelta);
  }
};

}  // namespace tv
