/*
 * Turns anchors, pivot and size into a rectangle inside the parent, and turns corner offsets back
 * into anchoredPosition and sizeDelta.
 */
#include "platform/ui/RectTransform.h"

namespace tv {

UiRect RectTransform::ComputeRect(const UiRect& parent) const {
  glm::vec2 pOrigin(parent.x, parent.y), pSize(parent.w, parent.h);
  glm::vec2 aMin = pOrigin + pSize * anchorMin, aMax = pOrigin + pSize * anchorMax;
  glm::vec2 size = (aMax - aMin) + sizeDelta;
  glm::vec2 ref = aMin + (aMax - aMin) * pivot;  // the anchor point the pivot sits on
  glm::vec2 lowerLeft = ref + anchoredPosition - size * pivot;
  return {lowerLeft.x, lowerLeft.y, size.x, size.y};
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
  // Read before the writes below, because the opposite corner is derived from the same two fields.
  glm::vec2 oMax = offsetMax();
  sizeDelta = oMax - v;
  anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 oMin = offsetMin();
  sizeDelta = v - oMin;
  anchoredPosition = oMin + sizeDelta * pivot;
}

void RectTransform::SetAnchor(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, glm::vec2 pivotAt) {
  anchorMin = anchorMax = anchor;
  // A negative x means no pivot was given, so the anchor serves as the pivot too: anchor (1, 1)
  // lines up the two upper-right corners.
  pivot = pivotAt.x < 0 ? anchor : pivotAt;
  anchoredPosition = pos;
  sizeDelta = size;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
  SetOffsetMin({left, bottom});
  // Right and top margins point inward, hence the minus: left 10 and right 20 in a parent 100 wide
  // give sizeDelta.x -30, a width of 70.
  SetOffsetMax({-right, -top});
}

}  // namespace tv
