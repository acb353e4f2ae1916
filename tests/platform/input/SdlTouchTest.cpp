// Fingers through SDL's own event queue, as a phone's touch screen delivers them to the window:
// two thumbs on an arrow and the pedal at once, a thumb rolling onto the other arrow, the lifts.
// Runs on SDL's offscreen video driver, so no display is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/AxisButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

struct SdlTouch : ::testing::Test {
  SDL_Window* window = nullptr;
  TestEngine t;
  Input input;
  FixedScreen screen;
  UiSystem ui{t.engine, input, screen};
  std::unique_ptr<SdlInput> sdl;

  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("touch", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdl = std::make_unique<SdlInput>(t.engine, input);
    t.engine.AddSystem(sdl.get());
    t.engine.AddSystem(&input);
    t.engine.AddSystem(&ui);
    // Arrows bottom-left (left one centred at 95, 625), the pedal bottom-right (1185, 625).
    GameObject* canvas = t.world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto control = [&](const char* name, const char* axis, float value, glm::vec2 anchor, glm::vec2 pos) {
      GameObject* o = t.world.CreateObject(name, canvas->transform());
      o->AddComponent<RectTransform>()->SetAnchor(anchor, pos, {150, 150});
      auto* b = o->AddComponent<AxisButton>();
      b->axis = axis;
      b->value = value;
    };
    control("SteerLeft", "Steering", -1, {0, 0}, {20, 20});
    control("SteerRight", "Steering", 1, {0, 0}, {190, 20});
    control("Throttle", "Throttle", 1, {1, 0}, {-20, 20});
    t.Frames(1);
  }
  void TearDown() override {
    t.engine.RemoveSystem(&ui);
    t.engine.RemoveSystem(&input);
    if (sdl) t.engine.RemoveSystem(sdl.get());
    sdl.reset();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // A finger event as the touch screen sends it: position normalised to the window, 0..1.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x / kWidth;
    e.tfinger.y = y / kHeight;
    e.tfinger.pressure = 1;
    e.tfinger.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

TEST_F(SdlTouch, TwoFingersSteerAndAccelerateAtOnce) {
  Finger(SDL_FINGERDOWN, 41, 95, 625);
  Finger(SDL_FINGERDOWN, 42, 1185, 625);
  t.Frames(2);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -1);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);

  // The steering thumb rolls onto the right arrow; the pedal stays held.
  Finger(SDL_FINGERMOTION, 41, 265, 625);
  t.Frames(2);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);

  Finger(SDL_FINGERUP, 41, 265, 625);
  t.Frames(2);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 0);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);
  Finger(SDL_FINGERUP, 42, 1185, 625);
  t.Frames(2);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 0);
}

}  // namespace
}  // namespace tv::test
