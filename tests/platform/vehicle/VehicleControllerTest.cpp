// Engine, gearbox, drive types, speed limit, inputs, wheels and dashboard of the controller.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarScene.h"

namespace tv {
namespace {

using test::CarScene;

TEST(VehicleController, ReachesAndHoldsItsMaximumSpeed) {
  struct Case {
    DriveType drive;
    float torque, maxSpeed;
  } cases[] = {{DriveType::AWD, 1000, 120}, {DriveType::FWD, 250, 40}, {DriveType::RWD, 1000, 200}};
  for (auto c : cases) {
    CarScene s;
    s.car->driveType = c.drive;
    s.car->maxEngineTorque = c.torque;
    s.car->maxSpeed = c.maxSpeed;
    s.car->throttleInput = 1;
    s.Drive(40);
    // After 40 seconds to get up to speed, 100 samples 5 steps apart cover another 10 seconds.
    // Keeping both the lowest and the highest catches a limiter that swings around the limit: for
    // 120, all samples must lie between 118 and 122.
    float lo = 1e9f, hi = 0;
    for (int i = 0; i < 100; ++i) {
      s.Steps(5);
      lo = std::min(lo, s.car->speed);
      hi = std::max(hi, s.car->speed);
    }
    SCOPED_TRACE(c.maxSpeed);
    EXPECT_GT(lo, c.maxSpeed - 2);
    EXPECT_LT(hi, c.maxSpeed + 2);
  }
}

TEST(VehicleController, EachDriveTypeDrivesOnlyItsWheels) {
  struct Case {
    DriveType drive;
    bool frontDriven, rearDriven;
  } cases[] = {{DriveType::FWD, true, false}, {DriveType::RWD, false, true}, {DriveType::AWD, true, true},
               {DriveType::BIASED, true, true}};
  for (auto c : cases) {
    CarScene s(0.2f);  // slippery: driven wheels spin up visibly
    s.car->driveType = c.drive;
    s.car->maxEngineTorque = 600;
    s.Drive(1);
    s.car->throttleInput = 1;
    SCOPED_TRACE(int(c.drive));
    // Keeps the peak of each wheel over half a second, so a driven wheel passes if it had torque
    // at some step, while an undriven one must have had exactly none at every step.
    std::vector<float> torque(4, 0), slip(4, 0);
    for (int i = 0; i < 25; ++i) {
      s.Steps(1);
      for (int k = 0; k < 4; ++k) {
        torque[k] = std::max(torque[k], std::abs(s.car->wheels[k]->motorTorque));
        slip[k] = std::max(slip[k], std::abs(s.car->wheels[k]->slipRatio));
      }
    }
    for (int k = 0; k < 4; ++k) {
      bool driven = s.car->wheels[k]->def.front ? c.frontDriven : c.rearDriven;
      if (driven) {
        EXPECT_GT(torque[k], 0);
        EXPECT_GT(slip[k], 0.05f) << "a driven wheel turns faster than the ground";
      } else {
        EXPECT_EQ(torque[k], 0);
        EXPECT_LT(slip[k], 0.03f) << "an undriven wheel just rolls";
      }
    }
    EXPECT_GT(s.car->speed, 1) << "the car moves forward";
  }
  // Biased drive gives the rear axle the larger share.
  CarScene s;
  // Wheel 2 is at the rear and wheel 0 at the front. This car stands on the default friction, not
  // the slippery ground used above.
  s.car->driveType = DriveType::BIASED;
  s.car->throttleInput = 1;
  s.Drive(0.5f);
  EXPECT_GT(s.car->wheels[2]->motorTorque, s.car->wheels[0]->motorTorque * 1.5f);
}

TEST(VehicleController, TorqueCurvePeaksAtItsRpmAndStopsAtTheRedline) {
  // TorqueAt is called on a bare controller without a scene or a body, so the curve depends only
  // on the three engine fields set here.
  VehicleController vc;
  vc.maxEngineTorque = 1000;
  vc.maxEngineTorqueAtRPM = 4500;
  vc.maxEngineRPM = 7000;
  EXPECT_FLOAT_EQ(vc.TorqueAt(4500), 1000);
  for (float rpm : {1000.f, 2000.f, 4000.f, 5000.f, 6500.f}) EXPECT_LT(vc.TorqueAt(rpm), 1000) << rpm;
  EXPECT_EQ(vc.TorqueAt(7000), 0);
  // Moving the peak to 2500 must move the whole curve, so 4500, the former peak, now gives less.
  vc.maxEngineTorqueAtRPM = 2500;
  EXPECT_GT(vc.TorqueAt(2500), vc.TorqueAt(4500));
}

TEST(VehicleController, GearboxShiftsUpWithSpeedAndKeepsRpmInRange) {
  CarScene s;
  s.car->maxEngineTorque = 600;
  s.car->minEngineRPM = 1000;
  s.car->maxEngineRPM = 7000;
  s.car->maxSpeed = 250;
  s.car->throttleInput = 1;
  int lastGear = 0;
  bool monotonic = true;
  for (int i = 0; i < 20 * 50; ++i) {
    s.Steps(1);
    // The range has a little slack: 1 rpm below idle and 2 percent above the redline, which is
    // 7140. An assertion is used so that the first step out of range ends the test instead of
    // filling the log.
    ASSERT_GE(s.car->engineRPM, 1000 - 1);
    ASSERT_LE(s.car->engineRPM, 7000 * 1.02f);
    if (s.car->currentGear < lastGear) monotonic = false;
    lastGear = s.car->currentGear;
  }
  EXPECT_GE(s.car->currentGear, 3);
  EXPECT_TRUE(monotonic) << "full throttle never shifts down";
  float pitchHigh = 0, pitchIdle = 0;
  s.Frames(1);
  pitchHigh = s.car->engineSoundPitch;
  s.car->throttleInput = 0;
  s.car->brakeInput = 1;
  s.Drive(10);
  s.Frames(1);
  pitchIdle = s.car->engineSoundPitch;
  EXPECT_LT(pitchIdle, pitchHigh) << "the engine pitch follows the rpm";
  EXPECT_NEAR(pitchIdle, s.car->minEnginePitch, 0.05f);
}

TEST(VehicleController, EngineOffGivesNoDriveAndParkedCarStaysPut) {
  CarScene s;
  s.Drive(5);
  glm::vec3 rest = s.carObject->transform()->position();
  EXPECT_LT(s.Kmh(), 0.1f) << "no creep at rest";
  EXPECT_FALSE(s.body->IsSleeping()) << "a car never sleeps";
  s.car->KillEngine();
  s.car->throttleInput = 1;
  s.Drive(2);
  EXPECT_LT(glm::length(s.carObject->transform()->position() - rest), 0.05f);
  // The throttle is still at 1 from the engine-off part, so starting the engine is the only change
  // that can set the car moving.
  s.car->StartEngine();
  s.Drive(2);
  EXPECT_GT(s.Kmh(), 10) << "a car that stood still answers the throttle";
}

TEST(VehicleController, PlayerInputsComeFromTheAxesAndTheChosenSteeringMethod) {
  CarScene s;
  Input input;
  s.engine.Provide<Input>(&input);
  s.engine.AddSystem(&input);
  VehicleSettings settings;
  s.engine.Provide<VehicleSettings>(&settings);
  // CarScene turns external control on so that tests can write the inputs directly; here the
  // controller has to read them from the Input system itself.
  s.car->externalController = false;
  input.QueueKey("Up", true);  // throttle key
  input.SetAxisOverride("Throttle", 1);
  input.SetAxisSource("tilt", "Tilt", 0.4f);
  input.SetAxisSource("wheel", "SteeringWheel", -0.6f);
  // Three frames contain at least two physics steps, so a new setting has time to reach the car.
  s.Frames(3);
  EXPECT_FLOAT_EQ(s.car->throttleInput, 1);
  EXPECT_FLOAT_EQ(s.car->steerInput, 0) << "on-screen buttons: tilt and wheel are ignored";
  settings.mobileController = VehicleSettings::MobileController::Gyro;
  s.Frames(3);
  // A tilt of 0.4 steers by 0.8, twice the axis value, while the steering wheel axis below arrives
  // unscaled.
  EXPECT_NEAR(s.car->steerInput, 0.8f, 1e-5);
  settings.mobileController = VehicleSettings::MobileController::SteeringWheel;
  s.Frames(3);
  EXPECT_NEAR(s.car->steerInput, -0.6f, 1e-5);
  s.car->canControl = false;
  // The throttle override is still 1, so the 0 comes from canControl alone.
  s.Frames(3);
  EXPECT_EQ(s.car->throttleInput, 0);
  // The input object is declared after the scene and so is destroyed before it. It must leave the
  // engine first, or the engine would keep a pointer to a dead system.
  s.engine.RemoveSystem(&input);
}

TEST(VehicleController, WheelModelsSpinAndSteerAndTheLabelShowsWholeKmh) {
  CarScene s;
  VehicleBlueprint bp;
  // CarScene builds its own car without visuals, so the wheel models are looked up on a second
  // car, placed 10 units to the side.
  GameObject* shown = BuildVehicle(s.world, bp, {10, 0.8f, 0});
  auto* car = shown->GetComponent<VehicleController>();
  car->externalController = true;
  GameObject* label = s.world.CreateObject("SpeedText");
  car->speedText = label->AddComponent<Text>();
  car->throttleInput = 1;
  car->steerInput = 1;
  s.Drive(2);
  s.Frames(1);
  Transform* fl = shown->transform()->Find("Wheel_FL");
  Transform* rl = shown->transform()->Find("Wheel_RL");
  ASSERT_TRUE(fl && rl);
  // Taking the car's rotation out leaves the wheel's rotation in the car's frame. Spinning about
  // the axle does not move the axle, so only steering gives it a z part; 0.1 corresponds to
  // roughly 6 degrees.
  glm::quat rel = glm::inverse(shown->transform()->rotation()) * fl->rotation();
  glm::vec3 axle = rel * glm::vec3(1, 0, 0);
  EXPECT_GT(std::abs(axle.z), 0.1f) << "front model steered";
  glm::vec3 rearAxle = glm::inverse(shown->transform()->rotation()) * rl->rotation() * glm::vec3(1, 0, 0);
  EXPECT_NEAR(rearAxle.z, 0, 1e-3) << "rear model not steered";
  EXPECT_NE(car->wheels[2]->rotationAngle, 0) << "the models spin";
  std::string text = label->GetComponent<Text>()->text;
  EXPECT_EQ(text, std::to_string(int(std::lround(std::abs(car->speed)))));
  EXPECT_EQ(text.find('.'), std::string::npos);
  // Rules out a label stuck at 0 while the car hardly moves.
  EXPECT_GT(std::stoi(text), 5);
}

TEST(VehicleController, SameInputsGiveBitIdenticalRuns) {
  auto run = [] {
    CarScene s;
    s.car->driveType = DriveType::AWD;
    s.car->maxEngineTorque = 1000;
    s.car->ABS = s.car->ESP = true;
    for (int i = 0; i < 10000; ++i) {
      // Each phase lasts 400 steps, or 8 seconds: straight at full throttle, throttle with
      // steering, coasting while steering the other way, then braking. Step 1000 falls in phase 2.
      int phase = (i / 400) % 4;
      s.car->throttleInput = phase < 2 ? 1.0f : 0.0f;
      s.car->brakeInput = phase == 3 ? 1.0f : 0.0f;
      s.car->steerInput = phase == 1 ? 0.7f : (phase == 2 ? -0.5f : 0.0f);
      s.Steps(1);
    }
    glm::vec3 p = s.carObject->transform()->position();
    glm::quat q = s.carObject->transform()->rotation();
    // The raw bytes of the floats are hashed, so a difference in the last bit of one component
    // already changes the result. The order of the components and the byte order of the machine
    // are part of the pinned value.
    float v[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    uint64_t h = 1469598103934665603ull;
    unsigned char b[sizeof v];
    std::memcpy(b, v, sizeof v);
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  // Two runs in the same process are compared first, which tells a run that does not repeat itself
  // from a simulation that has changed.
  uint64_t a = run();
  EXPECT_EQ(a, run());
  // Pinned: a change of this value is a change of the car's simulation; update it only on purpose.
  EXPECT_EQ(a, 488125344942003070ull);
}

}  // namespace
}  // namespace tv
