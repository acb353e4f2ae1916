#pragma once
// Parking sensors: rays from the player's bumpers find the nearest obstacle ahead or behind, and
// a beep quickens as it closes in, turning into a steady tone at the last few centimetres. The
// beep plays on the effects volume; the player switches the sensors off on the pause screen
// (stored under "ParkingSensors").
#include <memory>

#include "platform/core/Component.h"

namespace tv {

class AudioClip;
class AudioSource;
class Text;
class Toggle;
class VehicleController;

class ParkingSensors : public Component {
 public:
  Ref<VehicleController> car;  // null: the scene's player vehicle
  Ref<AudioSource> beep;       // plays the beep clip; looped while the tone is steady
  float range = 1.5f;          // m from a bumper: nothing beyond is reported
  float steadyBelow = 0.3f;    // m: closer than this the beep becomes one tone
  float slowestInterval = 0.8f, fastestInterval = 0.12f;  // s between beeps at the range / the tone
  bool sensorsOn = true;
  Ref<Toggle> toggle;    // the pause screen's switch: shows the stored choice
  Ref<Text> stateLabel;  // "PARKING SENSORS: ON" / "OFF"

  // What the last physics step found: metres from the nearest bumper to an obstacle, or -1.
  float nearestDistance = -1;
  int beepCount = 0;  // beeps started since the scene began

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void RegisterOperations() override;

  // Pause-screen toggle: stores the choice.
  void SetSensorsOn(bool on);
  // One measurement of `vc` with its bumper rays (what every physics step runs); -1 when clear.
  float Measure(VehicleController& vc) const;
  // Seconds between beeps at `distance`; 0 for the steady tone, -1 for silence.
  float IntervalAt(float distance) const;

 private:
  VehicleController* Target() const;
  void ShowState();
  std::shared_ptr<AudioClip> clip_;
  float sinceBeep_ = 0;
};

}  // namespace tv
