#pragma once
// A swinging hammer: a pendulum about the world forward axis, sin(timer) x `rotation` degrees,
// with a sound each time the swing passes one of two set orientations.
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace tv {

class HammerScript : public Component {
 public:
  float timer = 0;      // s since start
  float rotation = 60;  // swing amplitude, degrees
  Ref<AudioSource> aud;
  glm::quat angleForAudio_0{1, 0, 0, 0}, angleForAudio_1{1, 0, 0, 0};

  void RegisterOperations() override;
  void OnFrame() override;

  // The swing's orientation at time `t`.
  glm::quat OrientationAt(float t) const;
  // How often the sound played (for tests and the scene's debug overlay).
  int soundsPlayed = 0;

 private:
  bool havePrevious_ = false;
  float previousAngle_ = 0;
};

}  // namespace tv
