/*
 * Feeds synthetic pointer events, key presses and typed text to UI widgets and checks the state
 * they end up in. The tests build their widgets with Box, queue input, run frames so that it takes
 * effect, and then read the widget, its listener or the input axis it drives. Offsets in Box count
 * y upwards, while pointer positions count pixels down from the top. The middle anchor lies at
 * (640, 360), so an offset of {-200, 0} is hit at (440, 360) and {0, 200} at (640, 160).
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/AxisButton.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace tv::test {
namespace {

using K = PointerEvent::Kind;

TEST_F(UiFixture, ClickNeedsPressAndReleaseOnTheSameButton) {
  int a = 0, b = 0;
  Button* ba = AddButton(Box("A", {0.5f, 0.5f}, {-200, 0}, {100, 100}), a);
  AddButton(Box("B", {0.5f, 0.5f}, {200, 0}, {100, 100}), b);
  Pointer(K::Down, {440, 360});
  t.Frames(1);
  EXPECT_TRUE(ba->pressed);
  EXPECT_EQ(ba->CurrentTint(), ba->colors.pressedColor);
  Pointer(K::Up, {440, 360});
  t.Frames(1);
  EXPECT_EQ(a, 1);
  EXPECT_FALSE(ba->pressed);

  // All three events arrive before a single frame runs, so press, drag and release must be handled
  // in order and not merged into the last position.
  Pointer(K::Down, {440, 360});
  Pointer(K::Move, {840, 360});
  Pointer(K::Up, {840, 360});  // dragged off A onto B: neither clicks
  t.Frames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  // The tint is read with no frame in between, so it has to follow the flag at once.
  ba->interactable = false;
  EXPECT_EQ(ba->CurrentTint(), ba->colors.disabledColor);
  ui.ClickAt({440, 360});
  EXPECT_EQ(a, 1);
}

TEST_F(UiFixture, HoverHighlightsTheButtonUnderTheMouse) {
  int n = 0;
  Button* b = AddButton(Box("A", {0.5f, 0.5f}, {0, 0}, {100, 100}), n);
  Pointer(K::Move, {640, 360});
  t.Frames(1);
  EXPECT_EQ(b->CurrentTint(), b->colors.highlightedColor);
  Pointer(K::Move, {10, 10});
  t.Frames(1);
  EXPECT_EQ(b->CurrentTint(), b->colors.normalColor);
}

TEST_F(UiFixture, SlidersTogglesAndFieldsFollowThePointerAndKeyboard) {
  auto* slider = Box("Volume", {0.5f, 0.5f}, {0, 200}, {400, 40})->AddComponent<Slider>();  // x 440..840
  slider->minValue = 0;
  slider->maxValue = 10;
  float reported = -1;
  slider->onValueChanged.AddListener([&](const Value& v) { reported = std::get<float>(v); });
  // The track is 400 pixels wide from x 440, so x 540 is a quarter of the way: 0.25 * 10 = 2.5.
  Pointer(K::Down, {540, 160});
  t.Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 2.5f);
  Pointer(K::Move, {2000, 160});  // past the end: clamped
  Pointer(K::Up, {2000, 160});
  t.Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 10);
  EXPECT_FLOAT_EQ(reported, 10);

  auto* toggle = Box("Shadows", {0.5f, 0.5f}, {0, 0}, {60, 60})->AddComponent<Toggle>();
  ui.ClickAt({640, 360});
  EXPECT_TRUE(toggle->isOn());
  ui.ClickAt({640, 360});
  EXPECT_FALSE(toggle->isOn());

  auto* field = Box("Name", {0.5f, 0.5f}, {0, -200}, {400, 60})->AddComponent<InputField>();
  field->characterLimit = 5;
  std::string ended;
  field->onEndEdit.AddListener([&](const Value& v) { ended = std::get<std::string>(v); });
  ui.ClickAt({640, 560});
  EXPECT_TRUE(field->isFocused());
  // "Zoë" is 3 code points but 4 bytes in UTF-8. Counted in code points two more letters fit, so
  // "Racer" is cut to "Ra".
  input.QueueText("Zoë");
  t.Frames(1);
  input.QueueText("Racer");  // over the limit: cut at 5 code points
  t.Frames(1);
  EXPECT_EQ(field->text(), "ZoëRa");
  input.QueuePress("Backspace");
  t.Frames(1);
  EXPECT_EQ(field->text(), "ZoëR");
  for (int i = 0; i < 2; ++i) {
    input.QueuePress("Backspace");
    t.Frames(2);  // down one frame, up the next
  }
  EXPECT_EQ(field->text(), "Zo") << "a two-byte letter goes in one press";
  input.QueuePress("Return");
  t.Frames(1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "Zo");
  input.QueueText("x");  // typing without focus goes nowhere
  t.Frames(1);
  EXPECT_EQ(field->text(), "Zo");
}

TEST_F(UiFixture, OnScreenPedalsHoldTheirAxisWhilePressed) {
  auto* gas = Box("Throttle_Btn", {1, 0}, {-20, 20}, {150, 150})->AddComponent<AxisButton>();
  gas->axis = "Throttle";
  auto* left = Box("Left_Btn", {0, 0}, {20, 20}, {150, 150})->AddComponent<AxisButton>();
  left->axis = "Steering";
  left->value = -1;
  // Two fingers at once: one on the pedal, one on the left arrow.
  Pointer(K::Down, {1200, 650}, 1);
  Pointer(K::Down, {90, 650}, 2);
  t.Frames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -1);
  // Only pointer 1 lifts, so the throttle drops to 0 while pointer 2 still holds the steering at
  // -1.
  Pointer(K::Up, {1200, 650}, 1);
  t.Frames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 0);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -1);
  left->gameObject()->SetActive(false);  // hidden while held (a pause panel opens): lets go
  t.Frames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 0);
}

}  // namespace
}  // namespace tv::test
