#pragma once
// Turns the accelerometer into the "Tilt" axis: the phone held in landscape and turned like a
// steering wheel. The angle is the turn about the screen's normal read from gravity, so how far
// back the player leans the phone does not steer (lying flat reads straight ahead). A calibrated resting angle is
// subtracted, a neutral zone around it reads as straight ahead, and the axis is the angle past
// the zone over 90 degrees (the vehicle settings' tilt sensitivity scales it to steering).
// Runs at the start of each frame; with no reading (no sensor) the axis stays 0.
#include <glm/glm.hpp>

#include "platform/core/Engine.h"

namespace tv {

class Input;

class TiltSteering final : public EngineSystem {
 public:
  explicit TiltSteering(Input& input) : input_(input) {}

  float neutralZoneDegrees = 3;  // either side of the resting angle
  float restDegrees = 0;         // the calibrated resting angle (positive: turned right)

  void BeginFrame() override;
  // The current roll, in degrees (positive: turned clockwise, to the right); 0 without a reading.
  float RollDegrees() const;
  // The phone's current angle becomes the resting angle; returns it.
  float Calibrate();
  // The "Tilt" axis value for a roll angle, -1..1.
  float AxisFor(float rollDegrees) const;

 private:
  Input& input_;
  float upSign_ = 1;  // +1: the device's right side up (landscape), -1: its left side up (flipped)
};

}  // namespace tv
