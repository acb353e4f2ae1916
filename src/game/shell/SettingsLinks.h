#pragma once
// The vehicle layer's global steering input, which the settings hand the chosen method to. The
// vehicle layer provides it to the engine (engine.Provide<SteeringInput>(...)); without it the
// settings keep the choice in Settings_Handler::MobileControllerType().
namespace tv {

// 0 touch-screen buttons, 1 device tilt, 2 steering wheel.
class SteeringInput {
 public:
  virtual ~SteeringInput() = default;
  virtual void SetMobileControllerType(int type) = 0;
};

}  // namespace tv
