#pragma once
// Lays out every active canvas for a screen size and finds what a pointer position hits. The
// same pass serves drawing (the GL back end) and hit testing (both back ends), so a test that
// clicks at a position hits exactly what a player would see there.
//
// Objects with a RectTransform go where it says. Objects without one get a default, so a screen
// built without explicit layout is still usable and nothing covers anything else:
//   - the canvas is the whole screen;
//   - a widget (Button, Toggle, Slider, InputField, AxisButton, or a Text label) whose parent is
//     not itself a widget takes the next cell of a flow in its parent: cells of kFlowCell canvas
//     units, kFlowSpacing apart, in rows from the top-left (kFlowPadding in from the edges),
//     wrapping to the next row when the parent is full, the grid centred across the parent.
//     Only active children take cells, in child order; rows that do not fit run on below;
//   - everything else fills its parent: panels (an Image with children, even with a Text on
//     them, unless they are interactable), plain pictures,
//     groups, and what sits inside a widget (a button's caption fills the button);
//   - items of a ScrollList are stacked by the list (see ScrollList.h).
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/UiRect.h"

namespace tv {

class World;
class GameObject;
class Component;

// The default flow of widgets without a RectTransform, in canvas units.
inline constexpr glm::vec2 kFlowCell{320, 80};
inline constexpr float kFlowSpacing = 16;
inline constexpr float kFlowPadding = 24;

struct UiElement {
  GameObject* object = nullptr;
  UiRect rect;        // screen pixels, origin top-left, y down
  UiRect clip;        // screen pixels: the part that shows (scroll lists clip their items)
  float scale = 1;    // pixels per canvas unit
};

struct UiHit {
  GameObject* object = nullptr;  // the topmost element under the point that catches the pointer
  Component* handler = nullptr;  // the interactable widget on it or its parents; null when blocked
  UiElement element;             // the handler's element (or the object's when none)
};

// Canvases in sort order (ties: creation order), each tree depth-first: later draws on top.
std::vector<UiElement> LayoutUi(World& world, glm::vec2 screenSize);

// The topmost interactable widget (Button, Toggle, Slider, InputField, AxisButton, ScrollList)
// under `point` (screen pixels, top-left origin). An image that catches the pointer above it, or
// a widget that is not interactable, blocks: handler is null then.
UiHit HitTestUi(const std::vector<UiElement>& elements, glm::vec2 point);
inline UiHit HitTestUi(World& world, glm::vec2 screenSize, glm::vec2 point) {
  return HitTestUi(LayoutUi(world, screenSize), point);
}

// The interactable widget component on this object, if any, and whether it accepts input now.
Component* UiHandlerOn(GameObject* object);
bool UiHandlerInteractable(Component* handler);

}  // namespace tv
