#pragma once
// A list clipped to its own rectangle: its children are stacked from the top (or, horizontal,
// from the left), each as long as its RectTransform says (itemHeight / itemWidth when it has no
// fixed size that way), with `spacing` between, and shifted by the scroll position. Dragging
// (also a drag that starts on one of its items) or the mouse wheel scrolls it; PageForward /
// PageBack step a view's worth of whole items for players without either (the buttons that
// call them, when set, are interactable only while there is more that way), and ScrollToItem
// brings one item into view (RevealInList: the one holding an object, when it is next shown).
#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace tv {

class ScrollList : public Component {
 public:
  bool horizontal = false;  // items left to right, scrolled sideways
  float spacing = 8;        // canvas units
  float itemHeight = 80;    // canvas units, for items of a vertical list without a fixed height
  float itemWidth = 80;     // canvas units, for items of a horizontal list without a fixed width
  float padding = 8;        // canvas units around the items
  Ref<Button> previousButton, nextButton;  // optional page arrows

  float scrollPosition() const { return scroll_; }
  // Clamped to 0..maxScroll() of the last layout.
  void SetScrollPosition(float units);
  void ScrollBy(float units) { SetScrollPosition(scroll_ + units); }
  float maxScroll() const { return std::max(0.0f, contentLength - viewLength); }

  // The next / previous view of whole items (the items' own step; at least one item).
  void PageForward();
  void PageBack();
  // The least scroll that shows the index-th shown item whole; an index out of range is ignored.
  void ScrollToItem(int index);
  // The same for this item (a child of the list) at the next layout, so it works on a screen
  // that is not shown yet: the row opens on the current choice.
  void Reveal(GameObject& item) { reveal_ = &item; }

  // Written by each layout pass, along the scroll direction (canvas units): the whole content
  // with its padding, the view, and each shown item's start and length from the content's start.
  float contentLength = 0;
  float viewLength = 0;
  std::vector<glm::vec2> itemSpans;
  // The layout pass calls this once it has measured the items (`revealAt`: the index of the item
  // to reveal among them, or -1), before it places them: the position is clamped to the new
  // content and scrolled to the item.
  void Measured(int revealAt);
  GameObject* revealing() const { return reveal_.get(); }

  void RegisterOperations() override;

 private:
  void LayOutNow();  // brings the numbers above up to date before a step that needs them
  float PageStep() const;
  void ShowWhole(size_t index);
  float scroll_ = 0;
  Ref<GameObject> reveal_;
};

// Reveals the item of the nearest scroll list above `o` that holds it; nothing outside a list.
void RevealInList(GameObject& o);

}  // namespace tv
