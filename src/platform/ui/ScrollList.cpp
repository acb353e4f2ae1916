/*
 * Keeps the scroll position within the measured content and moves it by pages or to an item.
 * Paging and ScrollToItem first run a layout, which refills itemSpans and the lengths and calls
 * Measured; they then work from those numbers. Every move ends in SetScrollPosition, which clamps
 * it and updates the arrows.
 */
#include "platform/ui/ScrollList.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiLayout.h"

namespace tv {

void ScrollList::LayOutNow() {
  // A button's click or a script may page the list before anything has drawn it.
  if (const Screen* screen = engine().Get<Screen>()) LayoutUi(world(), glm::vec2(screen->ScreenSize()));
}

// Takes the first item's length for all of them. The extra spacing in room offsets the gap the
// last item lacks: a view of 280, items of 80 and spacing and padding of 8 give 272 / 88, so 3
// items and a step of 264.
float ScrollList::PageStep() const {
  if (itemSpans.empty()) return 0;
  float step = itemSpans.front().y + spacing;
  float room = viewLength - 2 * padding + spacing;
  return step * std::max(1.0f, std::floor(room / step));
}

void ScrollList::PageForward() {
  LayOutNow();
  ScrollBy(PageStep());
}

void ScrollList::PageBack() {
  LayOutNow();
  ScrollBy(-PageStep());
}

void ScrollList::ScrollToItem(int index) {
  LayOutNow();
  if (index < 0 || index >= int(itemSpans.size())) {
    log().Warningf("{}: no item {} to scroll to (it has {})", gameObject()->name(), index, itemSpans.size());
    return;
  }
  ShowWhole(size_t(index));
}

void ScrollList::ShowWhole(size_t index) {
  glm::vec2 span = itemSpans[index];
  // Padding is included, so showing the first item scrolls right back to 0.
  float start = span.x - padding, end = span.x + span.y + padding;
  if (start < scroll_) SetScrollPosition(start);
  else if (end > scroll_ + viewLength) SetScrollPosition(end - viewLength);
}

void ScrollList::Measured(int revealAt) {
  SetScrollPosition(scroll_);  // re-clamp after the content changed
  if (revealAt >= 0 && size_t(revealAt) < itemSpans.size()) {
    ShowWhole(size_t(revealAt));
    // Forgotten only once the item was among the measured ones; a hidden item stays pending for a
    // later layout.
    reveal_ = nullptr;
  }
}

void RevealInList(GameObject& o) {
  // Stops at the direct child of the list, since the layout compares only those with the item to
  // reveal.
  for (Transform* item = o.transform(); item; item = item->parent()) {
    Transform* up = item->parent();
    if (!up) return;
    if (auto* list = up->gameObject()->GetComponent<ScrollList>()) {
      list->Reveal(*item->gameObject());
      return;
    }
  }
}

void ScrollList::SetScrollPosition(float units) {
  scroll_ = std::clamp(units, 0.0f, maxScroll());
  // The arrows follow what is left to scroll.
  constexpr float kEnd = 0.5f;  // canvas units short of an end count as there
  // When everything fits, maxScroll() is 0 and both arrows are off.
  if (Button* b = previousButton.get()) b->interactable = scroll_ > kEnd;
  if (Button* b = nextButton.get()) b->interactable = scroll_ < maxScroll() - kEnd;
}

void ScrollList::RegisterOperations() {
  Field("horizontal", &ScrollList::horizontal);
  Field("spacing", &ScrollList::spacing);
  Field("itemHeight", &ScrollList::itemHeight);
  Field("itemWidth", &ScrollList::itemWidth);
  Field("padding", &ScrollList::padding);
  Field("previousButton", &ScrollList::previousButton);
  Field("nextButton", &ScrollList::nextButton);
  Op("PageForward", &ScrollList::PageForward);
  Op("PageBack", &ScrollList::PageBack);
  Op("ScrollToItem", &ScrollList::ScrollToItem);
}

}  // namespace tv
