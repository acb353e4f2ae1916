// The three driving aids, measured by what they do to the car, on a low-friction surface.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/CarScene.h"

namespace tv {
namespace {

using test::CarScene;

constexpr float kIce = 0.3f;

// Returns the distance covered from about 80 km/h under full brake. The run-up is the same for
// both cases because ABS is set only after Launch, which also leaves the throttle at 0. Braking
// ends at 0.5 km/h or after 20 seconds, whichever comes first.
float StoppingDistance(bool abs, float* minWheelSpin = nullptr) {
  CarScene s(kIce);
  s.car->driveType = DriveType::AWD;
  s.car->maxEngineTorque = 1000;
  s.car->TCS = true;  // get up to speed straight
  s.car->brakeTorque = 4000;
  s.Launch(80);
  s.car->ABS = abs;
  glm::vec3 start = s.carObject->transform()->position();
  s.car->brakeInput = 1;
  float spin = 1e9f;
  for (int i = 0; i < 50 * 20 && s.Kmh() > 0.5f; ++i) {
    s.Steps(1);
    // Below 20 km/h a freely rolling wheel turns slowly too, so only faster samples can tell a
    // locked wheel from a turning one.
    if (s.Kmh() > 20) spin = std::min(spin, std::abs(s.car->wheels[0]->angularVelocity));
  }
  if (minWheelSpin) *minWheelSpin = spin;
  return glm::length(s.carObject->transform()->position() - start);
}

TEST(DrivingAids, AntiLockBrakingStopsShorterThanLockedWheels) {
  float absSpin = 0, lockedSpin = 0;
  float withAbs = StoppingDistance(true, &absSpin);
  float locked = StoppingDistance(false, &lockedSpin);
  EXPECT_EQ(lockedSpin, 0) << "without the aid full brake locks the wheels";
  EXPECT_GT(absSpin, 5) << "with it the wheels keep turning";
  EXPECT_LT(withAbs, locked * 0.85f) << "ABS " << withAbs << " m, locked " << locked << " m";
}

TEST(DrivingAids, TractionControlKeepsSlipUnderItsLimit) {
  auto worstSlip = [](bool tcs) {
    CarScene s(kIce);
    s.car->driveType = DriveType::RWD;
    s.car->maxEngineTorque = 1000;
    s.car->TCS = tcs;
    // One second without throttle lets the car settle on the ground before slip is measured.
    s.Drive(1);
    s.car->throttleInput = 1;
    float worst = 0;
    for (int i = 0; i < 4 * 50; ++i) {
      s.Steps(1);
      // Wheels 2 and 3 are the rear pair, the driven ones here. The first three steps are left out
      // of the peak.
      if (i > 2) worst = std::max({worst, s.car->wheels[2]->slipRatio, s.car->wheels[3]->slipRatio});
    }
    return std::make_pair(worst, s.Kmh());
  };
  auto [tcsSlip, tcsKmh] = worstSlip(true);
  auto [rawSlip, rawKmh] = worstSlip(false);
  // This car is never driven; it only supplies the default slip limit.
  CarScene ref(kIce);
  EXPECT_LE(tcsSlip, ref.car->TCSThreshold + 0.02f);
  EXPECT_GT(rawSlip, 1.0f) << "without it the wheels spin up";
  EXPECT_GT(tcsKmh, rawKmh) << "and the controlled car gets away faster";
}

// A fast double lane change on the slippery surface with a loose rear (oversteer).
float LaneChangeYawError(bool esp, float* endHeading = nullptr) {
  VehicleBlueprint bp;
  CarScene s(0.5f, bp);
  for (auto& w : s.car->wheels)
    if (!w->def.front) w->def.grip = 1.1f;
  s.car->driveType = DriveType::AWD;
  s.car->maxEngineTorque = 1000;
  s.car->TCS = true;
  s.Launch(90);
  s.car->ESP = esp;
  s.car->throttleInput = 0.3f;
  double sum = 0;
  int n = 0;
  // Holds one steering value for a time and adds the squared yaw-rate error of every step.
  // Squaring keeps left and right errors from cancelling, and sum and n run on across the four
  // calls, so the final straight stretch counts as well.
  auto steerFor = [&](float value, float seconds) {
    s.car->steerInput = value;
    for (int i = 0; i < seconds * 50; ++i) {
      s.Steps(1);
      sum += s.car->yawRateError * s.car->yawRateError;
      ++n;
    }
  };
  steerFor(1, 0.6f);
  steerFor(-1, 1.0f);
  steerFor(0.6f, 0.6f);
  steerFor(0, 2.0f);
  if (endHeading) {
    // The heading is the angle away from +Z, the direction of the run-up: 0 means the car points
    // straight ahead again.
    glm::vec3 f = s.carObject->transform()->forward();
    *endHeading = std::abs(std::atan2(f.x, f.z));
  }
  return float(std::sqrt(sum / n));
}

TEST(DrivingAids, StabilityControlReducesTheYawErrorOfAFastLaneChange) {
  float headingWith = 0, headingWithout = 0;
  float with = LaneChangeYawError(true, &headingWith);
  float without = LaneChangeYawError(false, &headingWithout);
  EXPECT_LT(with, without * 0.8f) << "RMS yaw-rate error with " << with << ", without " << without;
}

}  // namespace
}  // namespace tv
