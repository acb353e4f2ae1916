#pragma once
// What the settings reach outside the game: the audio mixer's exposed volumes, the renderer's
// quality levels, the vehicle layer's steering input and the window's display mode. Each layer
// provides its implementation to the engine (engine.Provide<VolumeMixer>(...)); the settings
// work without them and keep the last values they applied.
#include <string_view>

namespace tv {

class VolumeMixer {
 public:
  virtual ~VolumeMixer() = default;
  // Sets an exposed parameter ("GeneralVol", "MusicVol", "DrivingVol", "SfxVol"), in decibels.
  virtual bool SetFloat(std::string_view name, float decibels) = 0;
};

class QualityLevels {
 public:
  virtual ~QualityLevels() = default;
  virtual void SetQualityLevel(int level, bool applyExpensiveChanges) = 0;
};

// The vehicle layer's global mobile steering input: 0 touch-screen buttons, 1 device tilt,
// 2 steering wheel.
class SteeringInput {
 public:
  virtual ~SteeringInput() = default;
  virtual void SetMobileControllerType(int type) = 0;
};

class DisplayMode {
 public:
  virtual ~DisplayMode() = default;
  virtual bool IsFullScreen() const = 0;
  virtual void SetFullScreenAtScreenResolution() = 0;
  virtual void SetWindowed(int width, int height) = 0;
};

}  // namespace tv
