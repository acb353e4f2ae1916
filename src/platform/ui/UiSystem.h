#pragma once
// Routes the pointer and the keyboard to the UI: a press and release on the same button
// clicks it, toggles flip, sliders follow a drag, a pressed input field takes the typed text,
// scroll lists follow a drag or the wheel, and on-screen axis buttons hold their axis while
// pressed. Runs at the start of the frame, after Input has applied the frame's events.
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/UiLayout.h"

namespace tv {

class Input;
class Screen;
class Button;
class InputField;
class AxisButton;
class ScrollList;

class UiSystem final : public EngineSystem {
 public:
  UiSystem(Engine& engine, Input& input, const Screen& screen);

  void BeginFrame() override;

  // What a pointer at `point` (screen pixels, top-left origin) would hit now.
  UiHit HitTest(glm::vec2 point) const;
  // The scroll list a wheel turned at `point` scrolls (the list under it, or the one holding the
  // item under it), or null: then the wheel is free for the scene.
  ScrollList* ScrollListAt(glm::vec2 point) const;
  // A whole click at `point` now (down, then up): for tests and tools clicking by position.
  UiHit ClickAt(glm::vec2 point);

  InputField* focusedField() const;
  Button* hoveredButton() const;

 private:
  struct Press {
    Ref<Component> handler;
    UiElement element;
    glm::vec2 last{0, 0};
    std::string axisSource;  // set while an AxisButton is held
    std::string axisName;
    glm::vec2 start{0, 0};   // where the press went down
  };
  void Down(int id, glm::vec2 p, const std::vector<UiElement>& layout);
  void Move(int id, glm::vec2 p, const std::vector<UiElement>& layout);
  void Up(int id, glm::vec2 p, const std::vector<UiElement>& layout);
  void Release(Press& press);
  void Hold(Press& press, AxisButton& button, int id);  // the button's axis, while this press lasts
  void SetHovered(Button* b);

  Engine& engine_;
  Input& input_;
  const Screen& screen_;
  std::map<int, Press> presses_;  // by pointer id
  Ref<Component> hovered_;
  Ref<Component> focused_;
};

}  // namespace tv
