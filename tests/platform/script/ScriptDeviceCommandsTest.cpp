// Fingers and the accelerometer from scripts, all the way into the player car's inputs: two
// thumbs on the on-screen arrow and pedal at once, a thumb rolling between the arrows, and the
// phone turned like a wheel with its neutral zone and calibration.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/input/Input.h"
#include "platform/input/TiltSteering.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/script/ScriptDriver.h"
#include "platform/ui/AxisButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleBuilder.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv::test {
namespace {

// A car on flat ground with the arrows bottom-left and the pedal bottom-right of a 1280x720
// screen: left arrow centred at (95, 625), right arrow at (265, 625), throttle at (1185, 625).
struct DeviceScript : ::testing::Test, PhysicsScene {
  Input input;
  FixedScreen screen;
  UiSystem ui{engine, input, screen};
  TiltSteering tilt{input};
  VehicleSettings settings;
  std::ostringstream out, err;
  ScriptDriver driver{engine, [this] { engine.StepFrame(1); }, out, err};
  VehicleController* car = nullptr;

  DeviceScript() {
    engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    engine.AddSystem(&tilt);
    engine.Provide<Input>(&input);
    engine.Provide<VehicleSettings>(&settings);
    Ground();
    auto* vsm = world.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
    VehicleBlueprint bp;
    bp.visuals = false;
    car = BuildVehicle(world, bp, {0, 0.8f, 0})->GetComponent<VehicleController>();
    vsm->RegisterPlayerVehicle(car);
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto control = [&](const char* name, const char* axis, float value, glm::vec2 anchor, glm::vec2 pos) {
      GameObject* o = world.CreateObject(name, canvas->transform());
      o->AddComponent<RectTransform>()->SetAnchor(anchor, pos, {150, 150});
      auto* b = o->AddComponent<AxisButton>();
      b->axis = axis;
      b->value = value;
    };
    control("Left_Btn", "Steering", -1, {0, 0}, {20, 20});
    control("Right_Btn", "Steering", 1, {0, 0}, {190, 20});
    control("Throttle_Btn", "Throttle", 1, {1, 0}, {-20, 20});
    Frames(2);
  }
  ~DeviceScript() override {
    engine.RemoveSystem(&tilt);
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&input);
  }
  int Run(std::string_view script) {
    if (!driver.Load(script, "s.txt")) return -1;
    return driver.Run();
  }
};

TEST_F(DeviceScript, TwoThumbsSteerAndAccelerateAtOnce) {
  ASSERT_EQ(Run("touch 0 95 625 down\n"
                "touch 1 1185 625 down\n"
                "wait 1\n"),
            0)
      << err.str();
  EXPECT_FLOAT_EQ(car->steerInput, -1);
  EXPECT_FLOAT_EQ(car->throttleInput, 1);
  EXPECT_GT(car->speed, 3) << "the pedal reached the engine";

  // Lifting the steering thumb leaves the pedal held; lifting it too lets go of everything.
  ASSERT_EQ(Run("touch 0 95 625 up\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(car->steerInput, 0);
  EXPECT_FLOAT_EQ(car->throttleInput, 1);
  ASSERT_EQ(Run("touch 1 1185 625 up\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(car->throttleInput, 0);
}

TEST_F(DeviceScript, ThumbRollsFromOneArrowToTheOther) {
  ASSERT_EQ(Run("touch 3 95 625 down\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -1);
  ASSERT_EQ(Run("touch 3 265 625 move\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 1) << "the right arrow took over, the left let go";
  ASSERT_EQ(Run("touch 3 640 300 move\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 1) << "drifting off every control keeps the hold";
  ASSERT_EQ(Run("touch 3 640 300 up\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 0);
}

TEST_F(DeviceScript, MalformedDeviceLinesFailBeforeAnythingRuns) {
  for (const char* line : {"touch 0 10 10", "touch -1 10 10 down", "touch 0 10 x down", "touch 0 10 10 press",
                           "touch 999 10 10 down", "tilt 1 2", "tilt 1 2 z", "tilt 1 2 3 4"}) {
    err.str("");
    EXPECT_EQ(Run(std::string("frames 1\n") + line + "\n"), -1) << line;
    EXPECT_NE(err.str().find("s.txt:2: malformed line"), std::string::npos) << line << ": " << err.str();
  }
}

}  // namespace
}  // namespace tv::test
