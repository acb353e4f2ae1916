/*
 * Turns a frame's pointer events and key input into actions on widgets. BeginFrame first drops
 * axes held by controls that are gone, then runs the events in order through Down, Move and Up
 * against one layout, and last hands typed text to the focused field. A Press record per pointer
 * id links these steps: Down creates it, Move may pass it to another handler, and Up removes it.
 * Release undoes what a press holds, so it must run before a record is replaced or dropped.
 */
#include "platform/ui/UiSystem.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/AxisButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace tv {

namespace {
constexpr float kWheelUnits = 60;  // canvas units scrolled per wheel notch
constexpr float kDragSlop = 12;    // pixels a press on a list's item moves before it drags the list

// The scroll list an item (or anything inside one) belongs to.
ScrollList* ListAbove(Component* handler) {
  // A slider gives no list, so dragging one inside a list moves its value and never turns into
  // scrolling.
  if (!handler || dynamic_cast<ScrollList*>(handler) || dynamic_cast<Slider*>(handler)) return nullptr;
  for (Transform* t = handler->transform()->parent(); t; t = t->parent())
    if (auto* list = t->gameObject()->GetComponent<ScrollList>(); list && list->isActiveAndEnabled()) return list;
  return nullptr;
}

ScrollList* ListUnder(const std::vector<UiElement>& layout, glm::vec2 p) {
  // The walk starts at the object hit, itself included, so with nested lists the innermost one is
  // found.
  GameObject* under = HitTestUi(layout, p).object;
  for (Transform* t = under ? under->transform() : nullptr; t; t = t->parent())
    if (auto* list = t->gameObject()->GetComponent<ScrollList>()) return list;
  return nullptr;
}

void SlideTo(Slider* s, const UiElement& e, glm::vec2 p) {
  if (e.rect.w <= 0 || e.scale <= 0) return;
  // Pixels are divided by the scale first: with rect x 100, width 400 and scale 2, a pointer at
  // 300 is 100 along a width of 200.
  float n = s->NormalizedAt((p.x - e.rect.x) / e.scale, e.rect.w / e.scale);
  s->SetValue(s->minValue + n * (s->maxValue - s->minValue));
}
}  // namespace

UiSystem::UiSystem(Engine& engine, Input& input, const Screen& screen) : engine_(engine), input_(input), screen_(screen) {}

UiHit UiSystem::HitTest(glm::vec2 point) const {
  return HitTestUi(engine_.world(), glm::vec2(screen_.ScreenSize()), point);
}

ScrollList* UiSystem::ScrollListAt(glm::vec2 point) const {
  return ListUnder(LayoutUi(engine_.world(), glm::vec2(screen_.ScreenSize())), point);
}

// focused_ keeps its reference after editing ends, so isFocused() decides whether there is a field
// to type into. The cast holds because Down stores nothing but an InputField there.
InputField* UiSystem::focusedField() const {
  auto* f = static_cast<InputField*>(focused_.get());
  return f && f->isFocused() ? f : nullptr;
}

Button* UiSystem::hoveredButton() const { return static_cast<Button*>(hovered_.get()); }

void UiSystem::SetHovered(Button* b) {
  if (auto* old = hoveredButton(); old && old != b) old->hovered = false;
  hovered_ = Ref<Component>(b);
  if (b) b->hovered = true;
}

void UiSystem::BeginFrame() {
  // Held controls whose object went away let go of their axis.
  for (auto& [id, press] : presses_)
    if (!press.axisSource.empty() && (!press.handler || !press.handler->isActiveAndEnabled())) Release(press);

  const auto& events = input_.pointerEvents();
  if (!events.empty()) {
    // The layout is computed once, and only when there are events, so all events of a frame test
    // against the same rectangles.
    auto layout = LayoutUi(engine_.world(), glm::vec2(screen_.ScreenSize()));
    for (const PointerEvent& e : events) {
      switch (e.kind) {
        case PointerEvent::Kind::Down: Down(e.id, e.position, layout); break;
        case PointerEvent::Kind::Move: Move(e.id, e.position, layout); break;
        case PointerEvent::Kind::Up: Up(e.id, e.position, layout); break;
        case PointerEvent::Kind::Wheel:
          if (ScrollList* list = ListUnder(layout, e.position)) list->ScrollBy(-e.wheel * kWheelUnits);
          break;
      }
    }
  }

  if (auto* field = focusedField()) {
    if (!field->isActiveAndEnabled() || !field->interactable) {
      field->EndEdit();
    } else {
      // Text goes in before the keys are looked at, so characters arriving in the same frame as
      // Return still reach the field before editing ends.
      if (!input_.textThisFrame().empty()) field->TypeText(input_.textThisFrame());
      if (input_.GetKeyDown("Backspace")) field->Backspace();
      if (input_.GetKeyDown("Return") || input_.GetKeyDown("Enter") || input_.GetKeyDown("KeypadEnter")) field->EndEdit();
    }
  }
}

void UiSystem::Down(int id, glm::vec2 p, const std::vector<UiElement>& layout) {
  // A second Down without an Up would overwrite the record and lose its axisSource, leaving that
  // axis held.
  if (auto it = presses_.find(id); it != presses_.end()) Release(it->second);
  UiHit hit = HitTestUi(layout, p);
  // Pressing anything else ends the edit, empty space included, since the handler is then null.
  if (auto* field = focusedField(); field && field != hit.handler) field->EndEdit();
  Press press{Ref<Component>(hit.handler), hit.element, p, {}, {}, p};
  if (auto* b = dynamic_cast<Button*>(hit.handler)) b->pressed = true;
  if (auto* s = dynamic_cast<Slider*>(hit.handler)) SlideTo(s, hit.element, p);
  if (auto* f = dynamic_cast<InputField*>(hit.handler)) {
    f->Focus();
    focused_ = Ref<Component>(f);
  }
  if (auto* a = dynamic_cast<AxisButton*>(hit.handler)) Hold(press, *a, id);
  presses_[id] = std::move(press);
}

void UiSystem::Hold(Press& press, AxisButton& a, int id) {
  // The pointer id keeps two fingers on one button apart: a button named Left under pointer 0
  // becomes "OnScreen:Left:0". The axis name is stored too, so Release can zero the axis after the
  // button is gone.
  press.axisSource = fmt::format("OnScreen:{}:{}", a.gameObject()->name(), id);
  press.axisName = a.axis;
  a.held = true;
  input_.SetAxisSource(press.axisSource, a.axis, a.value);
}

void UiSystem::Move(int id, glm::vec2 p, const std::vector<UiElement>& layout) {
  // Hover follows pointer 0 alone, and is updated before the press lookup because it applies with
  // nothing pressed.
  if (id == 0) {
    UiHit hit = HitTestUi(layout, p);
    SetHovered(dynamic_cast<Button*>(hit.handler));
  }
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  Press& press = it->second;
  Component* h = press.handler.get();
  if (dynamic_cast<AxisButton*>(h)) {
    // A thumb rolls from one arrow to the other without lifting: the control under it takes
    // over. Off every control it keeps what it holds, as thumbs drift.
    UiHit hit = HitTestUi(layout, p);
    if (auto* next = dynamic_cast<AxisButton*>(hit.handler); next && next != h) {
      // Release must see the old handler and source name; Hold then writes the new ones into the
      // same record.
      Release(press);
      press.handler = Ref<Component>(next);
      press.element = hit.element;
      Hold(press, *next, id);
    }
  }
  if (auto* s = dynamic_cast<Slider*>(h); s && s->interactable) SlideTo(s, press.element, p);
  // A press on an item that moves along its list drags the list instead: no click on release.
  if (ScrollList* list = ListAbove(h)) {
    glm::vec2 moved = p - press.start;
    // Distance is measured from where the press began, so a slow drag adds up. Only movement along
    // the list's own axis counts: 12 pixels is still a press, 13 is a drag.
    if (std::abs(list->horizontal ? moved.x : moved.y) > kDragSlop) {
      Release(press);
      press.handler = Ref<Component>(list);
      // The delta below is divided by the scale of the element pressed, so the list's element has
      // to replace the item's.
      for (const UiElement& e : layout)
        if (e.object == list->gameObject()) press.element = e;
      h = list;
    }
  }
  if (auto* list = dynamic_cast<ScrollList*>(h); list && press.element.scale > 0) {
    // The content follows the finger.
    float delta = list->horizontal ? p.x - press.last.x : p.y - press.last.y;
    // A finger moving 10 pixels at scale 2 scrolls by -5. On the step that starts the drag, only
    // the movement since the last Move counts, so the list does not jump by the slop.
    list->ScrollBy(-delta / press.element.scale);
  }
  press.last = p;
}

void UiSystem::Up(int id, glm::vec2 p, const std::vector<UiElement>& layout) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  // The record leaves the map before the click runs, so the press is over whatever the click does.
  Press press = std::move(it->second);
  presses_.erase(it);
  Component* h = press.handler.get();
  // This comes before the null check so that an axis is zeroed even when its button was destroyed
  // during the press.
  Release(press);
  if (!h) return;
  // A click needs the release over the widget that took the press.
  if (HitTestUi(layout, p).handler != h) return;
  if (auto* b = dynamic_cast<Button*>(h)) b->Press();
  else if (auto* t = dynamic_cast<Toggle*>(h)) t->Click();
}

void UiSystem::Release(Press& press) {
  Component* h = press.handler.get();
  if (auto* b = dynamic_cast<Button*>(h)) b->pressed = false;
  if (!press.axisSource.empty()) {
    input_.SetAxisSource(press.axisSource, press.axisName, 0);
    if (auto* a = dynamic_cast<AxisButton*>(h)) a->held = false;
    press.axisSource.clear();
  }
}

UiHit UiSystem::ClickAt(glm::vec2 point) {
  auto layout = LayoutUi(engine_.world(), glm::vec2(screen_.ScreenSize()));
  constexpr int kClickId = 1000;  // apart from the mouse and touches
  Down(kClickId, point, layout);
  UiHit hit = HitTestUi(layout, point);
  // Down may have changed the UI, so the release is tested against a new layout. The returned hit
  // is taken before Up, as the click itself can change what lies under the point.
  Up(kClickId, point, LayoutUi(engine_.world(), glm::vec2(screen_.ScreenSize())));
  return hit;
}

}  // namespace tv
