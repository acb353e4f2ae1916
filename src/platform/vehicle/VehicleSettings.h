#pragma once
// Settings shared by every vehicle of the run (the app provides one: engine.Get<VehicleSettings>()).
namespace tv {

struct VehicleSettings {
  // Which on-screen steering feeds the cars besides keys and gamepad.
  enum class MobileController { TouchScreen = 0, Gyro = 1, SteeringWheel = 2 };
  MobileController mobileController = MobileController::TouchScreen;
  float tiltSensitivity = 2.0f;  // device tilt (-1..1 at 90 degrees) to steering input
  bool useAutomaticGear = true;
  bool leftHandedControls = false;  // on-screen steering on the right, pedals on the left
  bool exhaustFlamePreview = false;  // every car shows its exhaust flame (tuning the look)
};

}  // namespace tv
