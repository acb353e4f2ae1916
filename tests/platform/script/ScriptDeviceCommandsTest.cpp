// Fingers and the accelerometer from scripts, all the way into the player car's inputs: two
// thumbs on the on-screen arrow and pedal at once, a thumb rolling between the arrows, and the
// phone turned like a wheel with its neutral zone and calibration.
#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>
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
#include "platform/vehicle/VehicleTouchControls.h"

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
    engine.Provide<Screen>(&screen);
    Ground();
    auto* vsm = world.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
    VehicleBlueprint bp;
    bp.visuals = false;
    car = BuildVehicle(world, bp, {0, 0.8f, 0})->GetComponent<VehicleController>();
    vsm->RegisterPlayerVehicle(car);
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = world.CreateObject("TouchControls", canvas->transform());
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<VehicleTouchControls>();
    auto group = [&](const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
      GameObject* o = world.CreateObject(name, panel->transform());
      o->AddComponent<RectTransform>()->SetAnchor(anchor, pos, size);
      return o;
    };
    GameObject* steer = group("SteerGroup", {0, 0}, {20, 20}, {320, 150});
    GameObject* pedals = group("PedalGroup", {1, 0}, {-20, 20}, {150, 150});
    auto control = [&](const char* name, GameObject* parent, const char* axis, float value, glm::vec2 pos) {
      GameObject* o = world.CreateObject(name, parent->transform());
      o->AddComponent<RectTransform>()->SetAnchor({0, 0}, pos, {150, 150});
      auto* b = o->AddComponent<AxisButton>();
      b->axis = axis;
      b->value = value;
    };
    control("Left_Btn", steer, "Steering", -1, {0, 0});
    control("Right_Btn", steer, "Steering", 1, {170, 0});
    control("Throttle_Btn", pedals, "Throttle", 1, {0, 0});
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
  // A `tilt` line for the phone in landscape (its right side up, or its left when flipped),
  // turned `roll` degrees clockwise and leaned back `lean` degrees from upright.
  static std::string Tilt(float roll, float lean = 0, bool flipped = false) {
    float r = glm::radians(roll), l = glm::radians(lean), g = 9.81f;
    float x = g * std::cos(r) * std::cos(l), y = g * std::sin(r) * std::cos(l), z = g * std::sin(l);
    if (flipped) x = -x, y = -y;
    return fmt::format("tilt {} {} {}\nframes 2\n", x, y, z);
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

// Left-handed: the arrows move to the bottom-right (left arrow centred at 1015, right at 1185),
// the pedal to the bottom-left (95); the arrows keep their order. Switching back restores all.
TEST_F(DeviceScript, LeftHandedMirrorSwapsTheThumbsSides) {
  settings.leftHandedControls = true;
  ASSERT_EQ(Run("frames 1\n"
                "touch 0 1015 625 down\n"
                "touch 1 95 625 down\n"
                "frames 2\n"),
            0)
      << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -1);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);
  ASSERT_EQ(Run("touch 0 1185 625 move\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 1);
  ASSERT_EQ(Run("touch 0 1185 625 up\ntouch 1 95 625 up\nframes 1\n"), 0) << err.str();

  settings.leftHandedControls = false;
  ASSERT_EQ(Run("frames 1\ntouch 2 95 625 down\ntouch 3 1185 625 down\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -1);
  EXPECT_FLOAT_EQ(input.GetAxis("Throttle"), 1);
}

// Notches left and right (60 px) and a home indicator (30 px) move the groups inside: the left
// arrow spans x 80-230, y 520-670 (from the top) instead of x 20-170, y 550-700.
TEST_F(DeviceScript, ControlsStayInsideTheSafeArea) {
  screen.safeArea = {60, 30, 1160, 690};
  ASSERT_EQ(Run("frames 1\ntouch 0 40 690 down\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), 0) << "under the notch: no control there any more";
  ASSERT_EQ(Run("touch 0 40 690 up\ntouch 1 220 530 down\nframes 2\n"), 0) << err.str();
  EXPECT_FLOAT_EQ(input.GetAxis("Steering"), -1);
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

// Sensitivity 2 (the default): steering = 2 * (roll past the 3-degree zone) / 90.
TEST_F(DeviceScript, TiltSteersThroughTheNeutralZoneWhateverTheLean) {
  settings.mobileController = VehicleSettings::MobileController::Gyro;
  struct Case {
    float roll, lean;
    bool flipped;
    float steer;
  };
  const Case cases[] = {
      {0, 30, false, 0},      {2.5f, 30, false, 0},   {-2.5f, 0, false, 0},  // inside the zone
      {30, 0, false, 0.6f},   {30, 50, false, 0.6f},  {-30, 30, false, -0.6f},
      {80, 30, false, 1},                                                    // past full lock
      {30, 30, true, 0.6f},   {-12, 30, true, -0.2f},                        // the other way up
      {0, 90, true, 0},                                                      // lying flat
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run(Tilt(c.roll, c.lean, c.flipped)), 0) << err.str();
    EXPECT_NEAR(car->steerInput, c.steer, 1e-3f) << "roll " << c.roll << " lean " << c.lean << (c.flipped ? " flipped" : "");
  }
}

TEST_F(DeviceScript, CalibrationMakesTheRestingAngleStraightAhead) {
  settings.mobileController = VehicleSettings::MobileController::Gyro;
  ASSERT_EQ(Run(Tilt(10, 30)), 0) << err.str();
  EXPECT_NEAR(car->steerInput, 2 * 7 / 90.0f, 1e-3f);
  EXPECT_NEAR(tilt.Calibrate(), 10, 1e-3f);
  ASSERT_EQ(Run("frames 2\n"), 0);
  EXPECT_NEAR(car->steerInput, 0, 1e-6f);
  ASSERT_EQ(Run(Tilt(40, 30)), 0) << err.str();
  EXPECT_NEAR(car->steerInput, 2 * 27 / 90.0f, 1e-3f);
  ASSERT_EQ(Run(Tilt(-20, 30)), 0) << err.str();
  EXPECT_NEAR(car->steerInput, -2 * 27 / 90.0f, 1e-3f);
}

// Each steering method of the settings feeds the car; the other methods' inputs are ignored.
TEST_F(DeviceScript, EachSteeringMethodSteersAndOnlyItsOwnInputCounts) {
  using M = VehicleSettings::MobileController;
  const std::string tilted = Tilt(30, 30), wheel = "axis SteeringWheel 0.5\nframes 2\n";
  const std::string arrow = "touch 0 265 625 down\nframes 2\n", lift = "touch 0 265 625 up\nframes 2\n";
  struct Case {
    M method;
    float arrowSteer, tiltSteer, wheelSteer;
  };
  for (const Case& c : {Case{M::TouchScreen, 1, 0, 0}, Case{M::Gyro, 1, 0.6f, 0}, Case{M::SteeringWheel, 1, 0, 0.5f}}) {
    settings.mobileController = c.method;
    ASSERT_EQ(Run(arrow), 0) << err.str();
    EXPECT_NEAR(car->steerInput, c.arrowSteer, 1e-3f) << int(c.method);
    ASSERT_EQ(Run(lift + tilted), 0) << err.str();
    EXPECT_NEAR(car->steerInput, c.tiltSteer, 1e-3f) << int(c.method);
    ASSERT_EQ(Run(Tilt(0) + wheel), 0) << err.str();
    EXPECT_NEAR(car->steerInput, c.wheelSteer, 1e-3f) << int(c.method);
    ASSERT_EQ(Run("axis SteeringWheel 0\n"), 0);
  }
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
