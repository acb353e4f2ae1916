#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/AxisButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace tv {

namespace {

struct Pass {
  std::vector<UiElement>& out;
  float screenH;
  float scale;
};

UiRect ToPixels(const UiRect& r, const Pass& p) {
  return {r.x * p.scale, p.screenH - (r.y + r.h) * p.scale, r.w * p.scale, r.h * p.scale};
}

// What the default flow arranges: an interactable widget, or a label that is not a panel (a
// background Image with children: a panel carrying its own title still fills its parent).
bool IsFlowWidget(GameObject* o) {
  if (UiHandlerOn(o)) return true;
  if (!o->GetComponent<Text>()) return false;
  return !(o->GetComponent<Image>() && !o->transform()->children().empty());
}

// The flow cells of the children of `o` (inside `rect`) that have no RectTransform: one per
// child, set only for the children that flow.
std::vector<std::optional<UiRect>> FlowCells(GameObject* o, const std::vector<Transform*>& children, const UiRect& rect) {
  std::vector<std::optional<UiRect>> cells(children.size());
  if (IsFlowWidget(o)) return cells;  // inside a widget: captions and icons fill it
  std::vector<size_t> flowing;
  for (size_t i = 0; i < children.size(); ++i) {
    GameObject* c = children[i]->gameObject();
    if (c->activeInHierarchy() && !c->GetComponent<RectTransform>() && !c->GetComponent<Canvas>() && IsFlowWidget(c))
      flowing.push_back(i);
  }
  if (flowing.empty()) return cells;
  float room = rect.w - 2 * kFlowPadding;
  int columns = std::max(1, int((room + kFlowSpacing) / (kFlowCell.x + kFlowSpacing)));
  columns = std::min(columns, int(flowing.size()));
  float gridW = columns * kFlowCell.x + (columns - 1) * kFlowSpacing;
  float left = rect.x + std::max(kFlowPadding, (rect.w - gridW) * 0.5f);
  float top = rect.y + rect.h - kFlowPadding;  // canvas units run up: rows go down from the top
  for (size_t k = 0; k < flowing.size(); ++k) {
    int col = int(k) % columns, row = int(k) / columns;
    float x = left + col * (kFlowCell.x + kFlowSpacing);
    float y = top - (row + 1) * kFlowCell.y - row * kFlowSpacing;
    cells[flowing[k]] = UiRect{x, y, kFlowCell.x, kFlowCell.y};
  }
  return cells;
}

void Walk(GameObject* o, const UiRect& parent, const UiRect& clip, Pass& p, bool isCanvas) {
  if (!o->activeInHierarchy()) return;
  auto* rt = o->GetComponent<RectTransform>();
  // Objects without a RectTransform fill `parent` (their flow cell, for widgets); the canvas
  // itself is the whole screen.
  UiRect rect = (rt && !isCanvas) ? rt->ComputeRect(parent) : parent;
  if (rt) rt->lastRect = rect;
  UiElement e{o, ToPixels(rect, p), clip, p.scale};
  p.out.push_back(e);

  // A slider's own graphics follow its value before they are laid out.
  if (auto* s = o->GetComponent<Slider>()) {
    float n = std::clamp(s->normalizedValue(), 0.0f, 1.0f);
    if (s->fillImage) s->fillImage->fillAmount = n;
    if (s->handleRect) s->handleRect->anchorMin.x = s->handleRect->anchorMax.x = s->HandleAnchor(rect.w);
  }

  auto& children = o->transform()->children();
  if (auto* list = o->GetComponent<ScrollList>(); list && list->isActiveAndEnabled()) {
    UiRect inner = clip.Intersect(e.rect);
    bool across = list->horizontal;
    // Measured first: each shown item's start and length along the list from the content's
    // start (its top, or its left), so the list can scroll to an item before placing them.
    std::vector<GameObject*> shown;
    float along = list->padding;
    int revealAt = -1;
    list->itemSpans.clear();
    for (Transform* t : children) {
      GameObject* c = t->gameObject();
      if (!c->activeInHierarchy()) continue;
      auto* crt = c->GetComponent<RectTransform>();
      // An item stretched along the list has no length of its own: it gets itemHeight / itemWidth.
      float length = across ? (crt && crt->anchorMin.x == crt->anchorMax.x ? crt->sizeDelta.x : list->itemWidth)
                            : (crt && crt->anchorMin.y == crt->anchorMax.y ? crt->sizeDelta.y : list->itemHeight);
      if (!shown.empty()) along += list->spacing;
      if (c == list->revealing()) revealAt = int(shown.size());
      list->itemSpans.push_back({along, length});
      shown.push_back(c);
      along += length;
    }
    list->contentLength = along + list->padding;
    list->viewLength = across ? rect.w : rect.h;
    list->Measured(revealAt);
    for (size_t i = 0; i < shown.size(); ++i) {
      float at = list->itemSpans[i].x - list->scrollPosition(), length = list->itemSpans[i].y;
      UiRect slot = across ? UiRect{rect.x + at, rect.y + list->padding, length, rect.h - 2 * list->padding}
                           : UiRect{rect.x + list->padding, rect.y + rect.h - at - length, rect.w - 2 * list->padding, length};
      // The item lays itself out inside its slot by its own anchors (stretch anchors fill it).
      Walk(shown[i], slot, inner, p, false);
    }
    return;
  }
  auto cells = FlowCells(o, children, rect);
  for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), cells[i].value_or(rect), clip, p, false);
}

bool CatchesPointer(GameObject* o) {
  if (auto* img = o->GetComponent<Image>(); img && img->isActiveAndEnabled() && img->raycastTarget) return true;
  return UiHandlerOn(o) != nullptr;
}

}  // namespace

std::vector<UiElement> LayoutUi(World& world, glm::vec2 screen) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.Registered<Canvas>()) {
    if (!c->isActiveAndEnabled()) continue;
    Transform* up = c->transform()->parent();
    bool nested = false;
    for (; up && !nested; up = up->parent()) nested = up->gameObject()->GetComponent<Canvas>() != nullptr;
    if (!nested) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });

  std::vector<UiElement> out;
  for (Canvas* c : roots) {
    float s = c->ScaleFactorFor(screen);
    c->scaleFactor = s;
    Pass p{out, screen.y, s};
    UiRect full{0, 0, screen.x / s, screen.y / s};
    Walk(c->gameObject(), full, UiRect{0, 0, screen.x, screen.y}, p, true);
  }
  return out;
}

Component* UiHandlerOn(GameObject* o) {
  if (auto* c = o->GetComponent<Button>()) return c;
  if (auto* c = o->GetComponent<Toggle>()) return c;
  if (auto* c = o->GetComponent<Slider>()) return c;
  if (auto* c = o->GetComponent<InputField>()) return c;
  if (auto* c = o->GetComponent<AxisButton>()) return c;
  if (auto* c = o->GetComponent<ScrollList>()) return c;
  return nullptr;
}

bool UiHandlerInteractable(Component* h) {
  if (!h || !h->isActiveAndEnabled()) return false;
  if (auto* b = dynamic_cast<Button*>(h)) return b->interactable;
  if (auto* t = dynamic_cast<Toggle*>(h)) return t->interactable;
  if (auto* s = dynamic_cast<Slider*>(h)) return s->interactable;
  if (auto* f = dynamic_cast<InputField*>(h)) return f->interactable;
  if (auto* a = dynamic_cast<AxisButton*>(h)) return a->interactable;
  return true;
}

UiHit HitTestUi(const std::vector<UiElement>& elements, glm::vec2 point) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->rect.Contains(point) || !it->clip.Contains(point) || !CatchesPointer(it->object)) continue;
    UiHit hit;
    hit.object = it->object;
    hit.element = *it;
    // The handler is on the hit object or a parent (an icon inside a button presses the button).
    for (Transform* t = it->object->transform(); t; t = t->parent()) {
      if (Component* h = UiHandlerOn(t->gameObject())) {
        if (UiHandlerInteractable(h)) {
          hit.handler = h;
          for (auto& e : elements)
            if (e.object == t->gameObject()) hit.element = e;
        }
        break;
      }
    }
    return hit;
  }
  return {};
}

}  // namespace tv
