#pragma once
// Lays out every active canvas for a screen size and finds what a pointer position hits. The
// same pass serves drawing (the GL back end) and hit testing (both back ends), so a test that
// clicks at a position hits exactly what a player would see there.
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/UiRect.h"

namespace tv {

class World;
class GameObject;
class Component;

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
