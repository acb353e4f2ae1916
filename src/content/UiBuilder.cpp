/*
 * Turns short placement descriptions into laid-out UI objects with a shared look. A Place records
 * one of three layouts and ApplyTo writes it into a RectTransform. The makers go through
 * MakeObject, which creates the object and calls Lay, then add their own components and colours
 * from the style; MakeCanvas alone skips this, since a canvas is a root without a Place.
 */
#include "content/UiBuilder.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace tv::content {

// A negative pivot.x stands for "not given" and takes the anchor as pivot. At({0.5, 0}, {0, 53},
// {240, 67}) therefore pivots on its bottom edge and covers heights 53 to 120 above the parent's
// bottom.
Place Place::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
  Place p;
  p.kind = Kind::Anchored;
  p.anchorMin = p.anchorMax = anchor;
  p.pivot = pivot.x < 0 ? anchor : pivot;
  p.position = position;
  p.size = size;
  return p;
}

Place Place::Fill(float left, float bottom, float right, float top) {
  Place p;
  p.kind = Kind::Fill;
  p.margins = {left, bottom, right, top};
  return p;
}

// Here size is a difference, not a size: anchors {0, 0} to {0, 1} with sizeDelta {0, 11} give a
// box 11 units taller than its parent.
Place Place::Region(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 sizeDelta, glm::vec2 pivot) {
  Place p;
  p.kind = Kind::Custom;
  p.anchorMin = anchorMin;
  p.anchorMax = anchorMax;
  p.pivot = pivot;
  p.position = position;
  p.size = sizeDelta;
  return p;
}

void Place::ApplyTo(RectTransform& rt) const {
  switch (kind) {
    // At sets both anchors to the same point, so anchorMin alone describes it.
    case Kind::Anchored: rt.SetAnchor(anchorMin, position, size, pivot); break;
    case Kind::Fill: rt.Stretch(margins.x, margins.y, margins.z, margins.w); break;
    case Kind::Custom:
      rt.anchorMin = anchorMin;
      rt.anchorMax = anchorMax;
      rt.pivot = pivot;
      rt.anchoredPosition = position;
      rt.sizeDelta = size;
      break;
  }
}

// Reusing a RectTransform already on the object lets Lay be called again to move it.
RectTransform* UiBuilder::Lay(GameObject* o, const Place& place) {
  auto* rt = o->GetComponent<RectTransform>();
  if (!rt) rt = o->AddComponent<RectTransform>();
  place.ApplyTo(*rt);
  return rt;
}

GameObject* UiBuilder::MakeCanvas(const std::string& name, int sortOrder) {
  GameObject* o = world_.CreateObject(name);
  auto* c = o->AddComponent<Canvas>();
  c->referenceResolution = style_.referenceResolution;
  c->matchWidthOrHeight = style_.matchWidthOrHeight;
  c->sortOrder = sortOrder;
  return o;
}

// A null parent makes a root object.
GameObject* UiBuilder::MakeObject(const std::string& name, GameObject* parent, const Place& place) {
  GameObject* o = world_.CreateObject(name, parent ? parent->transform() : nullptr);
  Lay(o, place);
  return o;
}

GameObject* UiBuilder::MakePanel(const std::string& name, GameObject* parent, const Place& place) {
  return MakePanel(name, parent, place, style_.panelColor);
}

GameObject* UiBuilder::MakePanel(const std::string& name, GameObject* parent, const Place& place, glm::vec4 color) {
  GameObject* o = MakeObject(name, parent, place);
  o->AddComponent<Image>()->color = color;
  return o;
}

Image* UiBuilder::MakeImage(const std::string& name, GameObject* parent, const Place& place, const std::string& sprite,
                            glm::vec4 color) {
  auto* img = MakeObject(name, parent, place)->AddComponent<Image>();
  img->sprite = sprite;
  img->color = color;
  return img;
}

Text* UiBuilder::MakeLabel(const std::string& name, GameObject* parent, const Place& place, const std::string& text,
                           int fontSize, TextAnchor alignment) {
  auto* t = MakeObject(name, parent, place)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize > 0 ? fontSize : style_.fontSize;
  t->color = style_.textColor;
  t->alignment = alignment;
  return t;
}

Button* UiBuilder::MakeButton(const std::string& name, GameObject* parent, const Place& place, const std::string& caption) {
  GameObject* o = MakeObject(name, parent, place);
  auto* background = o->AddComponent<Image>();
  background->color = style_.buttonColor;
  auto* b = o->AddComponent<Button>();
  b->targetGraphic = background;
  if (!caption.empty()) {
    Text* t = MakeLabel("Label", o, Place::Fill(8, 4, 8, 4), caption, style_.buttonFontSize);
    // MakeLabel has already set the general text colour; a button's caption needs its own.
    t->color = style_.buttonTextColor;
  }
  return b;
}

Slider* UiBuilder::MakeSlider(const std::string& name, GameObject* parent, const Place& place, bool withHandle) {
  GameObject* o = MakeObject(name, parent, place);
  auto* s = o->AddComponent<Slider>();
  MakeImage("Background", o, Place::Fill(), {}, style_.trackColor);
  // The fill sits 3 units inside the track on each side, so a 200 by 20 slider has a 194 by 14
  // fill area.
  Image* fill = MakeImage("Fill", o, Place::Fill(3, 3, 3, 3), {}, style_.fillColor);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  s->fillImage = fill;
  if (withHandle) {
    // As tall as the bar plus a little, as wide as it is tall; the layout moves it to the value.
    GameObject* handle = MakeObject("Handle", o, Place::Region({0, 0}, {0, 1}, {0, 0}, {0, 11}));
    handle->AddComponent<Image>()->color = style_.handleColor;
    auto* rt = handle->GetComponent<RectTransform>();
    // Only an anchored place knows its height here; a stretched one depends on its parent, so 27
    // is assumed. A bar 24 high gets a handle 24 + 11 = 35 wide, matching the height its region
    // gives it.
    float h = place.kind == Place::Kind::Anchored ? place.size.y : 27;
    rt->sizeDelta.x = h + 11;
    s->handleRect = rt;
  }
  return s;
}

InputField* UiBuilder::MakeInputField(const std::string& name, GameObject* parent, const Place& place,
                                      const std::string& placeholder) {
  GameObject* o = MakeObject(name, parent, place);
  o->AddComponent<Image>()->color = style_.fieldColor;
  auto* f = o->AddComponent<InputField>();
  f->placeholder = placeholder;
  f->fontSize = style_.fieldFontSize;
  return f;
}

Toggle* UiBuilder::MakeToggle(const std::string& name, GameObject* parent, const Place& place, const std::string& caption,
                              bool isOn) {
  GameObject* o = MakeObject(name, parent, place);
  auto* t = o->AddComponent<Toggle>();
  // Setting the starting state must not look like a click to listeners.
  t->SetIsOnWithoutNotify(isOn);
  if (!caption.empty()) {
    // The box is drawn as a square on the left: the caption starts past it.
    float box = place.kind == Place::Kind::Anchored ? place.size.y : 32;
    // A toggle 40 high starts its caption at 51, leaving 11 units after the box; a place that is
    // not anchored assumes a box of 32. Font size 0 takes the style's.
    MakeLabel("Label", o, Place::Fill(box + 11, 0, 0, 0), caption, 0, TextAnchor::MiddleLeft);
  }
  return t;
}

}  // namespace tv::content
