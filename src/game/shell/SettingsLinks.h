#pragma once
// What the settings reach outside the game besides the renderer: the audio mixer's exposed
// volumes and the vehicle layer's steering input. Each layer provides its implementation to the
// engine (engine.Provide<VolumeMixer>(...)); the settings work without them and keep the last
// values they applied.
#include <string_view>

namespace tv {

class VolumeMixer {
 public:
  virtual ~VolumeMixer() = default;
  // Sets an exposed parameter ("GeneralVol", "MusicVol", "DrivingVol", "SfxVol"), in decibels.
  virtual bool SetFloat(std::string_view name, float decibels) = 0;
};

// The vehicle layer's global mobile steering input: 0 touch-screen buttons, 1 device tilt,
// 2 steering wheel.
class SteeringInput {
 public:
  virtual ~SteeringInput() = default;
  virtual void SetMobileControllerType(int type) = 0;
};

}  // namespace tv
