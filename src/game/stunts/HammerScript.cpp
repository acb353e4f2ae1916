#include "game/stunts/HammerScript.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace tv {

namespace {
constexpr glm::vec3 kForward{0, 0, 1};

bool Same(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 0.999999f; }

// The signed swing angle (degrees about the forward axis) of an orientation.
float SwingAngle(const glm::quat& q) {
  float deg = glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), kForward), q.w));
  if (deg > 180) deg -= 360;
  if (deg < -180) deg += 360;
  return deg;
}
}  // namespace

void HammerScript::RegisterOperations() {
  Field("timer", &HammerScript::timer);
  Field("rotation", &HammerScript::rotation);
  Field("aud", &HammerScript::aud);
  Field("angleForAudio_0", &HammerScript::angleForAudio_0);
  Field("angleForAudio_1", &HammerScript::angleForAudio_1);
}

glm::quat HammerScript::OrientationAt(float t) const {
  return glm::angleAxis(glm::radians(std::sin(t) * rotation), kForward);
}

void HammerScript::OnFrame() {
  float angle = std::sin(timer) * rotation;
  glm::quat q = glm::angleAxis(glm::radians(angle), kForward);
  transform()->SetRotation(q);
  // A frame rarely lands exactly on a set orientation (the tolerance is a sixth of a degree, a
  // swing moves a degree or more per frame): the sound also plays when the swing passed the
  // orientation since the last frame.
  bool hit = false;
  glm::quat previous = glm::angleAxis(glm::radians(previousAngle_), kForward);
  for (const glm::quat& target : {angleForAudio_0, angleForAudio_1}) {
    if (havePrevious_ && Same(previous, target)) continue;  // counted on the last frame
    float a = SwingAngle(target);
    float lo = std::min(previousAngle_, angle), hi = std::max(previousAngle_, angle);
    if (Same(q, target) || (havePrevious_ && a > lo && a <= hi)) hit = true;
  }
  if (hit && aud) {
    aud->Play();
    ++soundsPlayed;
  }
  previousAngle_ = angle;
  havePrevious_ = true;
  timer += time().deltaTime();
}

}  // namespace tv
