#pragma once
// Builds the game's UI objects in code: each maker creates an object with the caller's name (the
// script driver finds objects by name), gives it a RectTransform placed by a `Place`, and the
// house look (colours, font sizes from UiStyle). Sizes are canvas units of the reference
// resolution (1280x720, as the scene files); the canvas scales them to the window.
//
//   UiBuilder ui(world);
//   GameObject* canvas = ui.MakeCanvas("Canvas");
//   GameObject* panel = ui.MakePanel("Settings", canvas);                  // fills the canvas
//   Button* ok = ui.MakeButton("OkBtn", panel, Place::At({0.5f, 0}, {0, 53}, {240, 67}), "OK");
#include <glm/glm.hpp>
#include <string>

#include "platform/ui/Text.h"

namespace tv {
class World;
class GameObject;
class RectTransform;
class Image;
class Button;
class Slider;
class InputField;
class Toggle;
}  // namespace tv

namespace tv::content {

// Where an object sits in its parent: one of the RectTransform presets.
struct Place {
  enum class Kind { Anchored, Fill, Custom };
  Kind kind = Kind::Fill;
  glm::vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f};
  glm::vec2 position{0, 0};  // Anchored / Custom: the pivot's offset from the anchor point
  glm::vec2 size{0, 0};      // Anchored: the size; Custom: added to the anchor region
  glm::vec4 margins{0, 0, 0, 0};  // Fill: left, bottom, right, top

  // A fixed-size box at an anchor point of the parent (0,0 bottom-left); the pivot sits at the
  // same point of the box unless given, so At({1, 1}, {-12, -12}, ...) is 12 units in from the top-right.
  static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot = {-1, -1});
  static Place Centre(glm::vec2 size, glm::vec2 offset = {0, 0}) { return At({0.5f, 0.5f}, offset, size); }
  // The whole parent less the margins.
  static Place Fill(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // A stretch region with its own anchors (e.g. a bar across the bottom: {0,0}..{1,0}, size {0, 60}).
  static Place Region(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 sizeDelta,
                      glm::vec2 pivot = {0.5f, 0.5f});

  void ApplyTo(RectTransform& rt) const;
};

// The house look.
struct UiStyle {
  glm::vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  glm::vec4 panelColor{0.07f, 0.08f, 0.11f, 0.94f};
  glm::vec4 textColor{0.95f, 0.95f, 0.97f, 1};
  int fontSize = 24;
  glm::vec4 buttonColor{0.16f, 0.42f, 0.82f, 1};
  glm::vec4 buttonTextColor{1, 1, 1, 1};
  int buttonFontSize = 25;
  glm::vec4 trackColor{0.12f, 0.13f, 0.16f, 0.9f};  // slider background
  glm::vec4 fillColor{1.0f, 0.72f, 0.18f, 1};        // slider fill
  glm::vec4 handleColor{0.96f, 0.96f, 0.96f, 1};
  glm::vec4 fieldColor{0.93f, 0.93f, 0.95f, 1};      // input field background
  int fieldFontSize = 23;
};

class UiBuilder {
 public:
  explicit UiBuilder(World& world, UiStyle style = {}) : world_(world), style_(style) {}

  const UiStyle& style() const { return style_; }

  // A root canvas at the style's reference resolution; higher sortOrder draws on top.
  GameObject* MakeCanvas(const std::string& name, int sortOrder = 0);
  // A laid-out object with nothing drawn (a group, a holder for a game component).
  GameObject* MakeObject(const std::string& name, GameObject* parent, const Place& place = Place::Fill());
  // A panel: a background colour that also stops clicks reaching what lies under it.
  GameObject* MakePanel(const std::string& name, GameObject* parent, const Place& place = Place::Fill());
  GameObject* MakePanel(const std::string& name, GameObject* parent, const Place& place, glm::vec4 color);
  // A picture by asset name (empty: a plain rectangle of `color`).
  Image* MakeImage(const std::string& name, GameObject* parent, const Place& place, const std::string& sprite = {},
                   glm::vec4 color = {1, 1, 1, 1});
  // A text label; fontSize 0 takes the style's.
  Text* MakeLabel(const std::string& name, GameObject* parent, const Place& place, const std::string& text,
                  int fontSize = 0, TextAnchor alignment = TextAnchor::MiddleCenter);
  // A button with its background image and a "Label" child holding the caption (none when empty).
  Button* MakeButton(const std::string& name, GameObject* parent, const Place& place, const std::string& caption);
  // A slider with "Background", "Fill" and (when withHandle) "Handle" children, between 0 and 1.
  Slider* MakeSlider(const std::string& name, GameObject* parent, const Place& place, bool withHandle = true);
  // A one-line input field showing `placeholder` while empty.
  InputField* MakeInputField(const std::string& name, GameObject* parent, const Place& place,
                             const std::string& placeholder = {});
  // A toggle: the box on the left of its rectangle, the caption ("Label") to its right.
  Toggle* MakeToggle(const std::string& name, GameObject* parent, const Place& place, const std::string& caption,
                     bool isOn = false);

  // Adds the RectTransform (or reuses the one there) and places it.
  static RectTransform* Lay(GameObject* o, const Place& place);

 private:
  World& world_;
  UiStyle style_;
};

}  // namespace tv::content
