/*
 * Drives Input from its sources and reads back named axes, the back key and the pointer. Queued
 * keys and pointer events wait for the next frame, so those tests call Frames before they check.
 * Gamepad controls, axis sources and overrides are read back without a frame in between. The last
 * test ties SDL key codes to the key names that the bindings use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

struct InputFixture : ::testing::Test {
  TestEngine t;
  Input input;
  // Input has to be a system of the engine, or Frames would never apply what was queued.
  InputFixture() { t.engine.AddSystem(&input); }
};

TEST_F(InputFixture, KeysDriveTheDrivingAxes) {
  struct Case {
    const char* key;
    const char* axis;
    float value;
  } cases[] = {{"Right", "Steering", 1}, {"A", "Steering", -1}, {"W", "Throttle", 1}, {"Down", "Brake", 1},
               {"Space", "Handbrake", 1}, {"LeftShift", "Boost", 1}, {"S", "Vertical", -1}};
  // Each key is released and given a frame before the next case, because cases share axes: a Right
  // still held would cancel the A that follows it.
  for (auto c : cases) {
    SCOPED_TRACE(c.key);
    input.QueueKey(c.key, true);
    t.Frames(1);
    EXPECT_FLOAT_EQ(input.GetAxis(c.axis), c.value);
    input.QueueKey(c.key, false);
    t.Frames(1);
    EXPECT_FLOAT_EQ(input.GetAxis(c.axis), 0);
  }
  // Both directions at once cancel out.
  input.QueueKey("Left", true);
  input.QueueKey("Right", true);
  t.Frames(1);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 0);
}

TEST_F(InputFixture, GamepadOnScreenAndScriptFeedTheSameAxis) {
  input.SetGamepadControl("LeftX", 0.1f);  // inside the dead zone
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 0);
  input.SetGamepadControl("LeftX", -0.6f);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -0.6f);
  input.SetGamepadControl("TriggerRight", 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 0.5f);
  // The trigger's 0.5 plus the pedal's 1 makes 1.5, which is cut to 1.
  input.SetAxisSource("OnScreen:Gas", "Throttle", 1);  // the pedal adds; the sum is clamped
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);
  input.SetAxisOverride("Throttle", -0.25f);  // the script driver's `axis` wins while held
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), -0.25f);
  // NAN lifts the override. The trigger and pedal were still being held beneath it, so their
  // clamped sum is back at once.
  input.SetAxisOverride("Throttle", NAN);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);
  input.SetGamepadControl("LeftX", NAN);  // a bad reading counts as centred
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 0);
  // The new binding scales by -1, so 0.5 on RightX reads as -0.5.
  input.BindGamepad("Steering", {{"RightX", -1, 0}});
  input.SetGamepadControl("RightX", 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -0.5f) << "rebinding replaces the old controls";
}

TEST_F(InputFixture, BackKeyAndPointerApplyAtTheNextFrame) {
  // A queued press is seen for exactly one frame: not before it, and no longer after the next.
  input.QueuePress("Escape");
  EXPECT_FALSE(input.BackPressed());
  t.Frames(1);
  EXPECT_TRUE(input.BackPressed());
  t.Frames(1);
  EXPECT_FALSE(input.BackPressed());

  // One event feeds two things with different lifetimes: the event list, emptied by the next
  // frame, and the pointer state, which lasts until another event changes it.
  input.QueuePointer({PointerEvent::Kind::Down, 0, {100, 200}});
  t.Frames(1);
  EXPECT_TRUE(input.pointerDown);
  EXPECT_EQ(input.pointerPosition, glm::vec2(100, 200));
  ASSERT_EQ(input.pointerEvents().size(), 1u);
  t.Frames(1);
  EXPECT_TRUE(input.pointerEvents().empty()) << "events last one frame";
  EXPECT_TRUE(input.pointerDown) << "the state stays";
}

// Names are matched as text, so a different spelling here would leave a binding without its key.
TEST(SdlInputTest, KeyNamesMatchTheBindings) {
  EXPECT_EQ(SdlInput::KeyName(SDLK_LSHIFT), "LeftShift");
  EXPECT_EQ(SdlInput::KeyName(SDLK_a), "A");
  EXPECT_EQ(SdlInput::KeyName(SDLK_LEFT), "Left");
  EXPECT_EQ(SdlInput::KeyName(SDLK_SPACE), "Space");
  EXPECT_EQ(SdlInput::KeyName(SDLK_ESCAPE), "Escape");
  EXPECT_EQ(SdlInput::KeyName(SDLK_RETURN), "Return");
  EXPECT_EQ(SdlInput::KeyName(SDLK_BACKSPACE), "Backspace");
}

}  // namespace
}  // namespace tv::test
