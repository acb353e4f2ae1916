#pragma once
// A vertical list clipped to its own rectangle: its children are stacked from the top, each as
// tall as its RectTransform's height (itemHeight when it has none), with `spacing` between, and
// shifted up by the scroll position. Dragging or the mouse wheel scrolls it.
#include <algorithm>

#include "platform/core/GameObject.h"

namespace tv {

class ScrollList : public Component {
 public:
  float spacing = 8;      // canvas units
  float itemHeight = 80;  // canvas units, for children without a RectTransform
  float padding = 8;      // canvas units around the items

  float scrollPosition() const { return scroll_; }
  // Clamped to 0..maxScroll() of the last layout.
  void SetScrollPosition(float units) { scroll_ = std::clamp(units, 0.0f, maxScroll()); }
  void ScrollBy(float units) { SetScrollPosition(scroll_ + units); }
  float maxScroll() const { return std::max(0.0f, contentHeight - viewHeight); }

  // Written by each layout pass.
  float contentHeight = 0;
  float viewHeight = 0;

  void RegisterOperations() override {
    Field("spacing", &ScrollList::spacing);
    Field("itemHeight", &ScrollList::itemHeight);
    Field("padding", &ScrollList::padding);
  }

 private:
  float scroll_ = 0;
};

}  // namespace tv
