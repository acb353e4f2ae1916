#include "platform/input/TiltSteering.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"

namespace tv {

namespace {
constexpr float kGravity = 9.81f;
}

float TiltSteering::RollDegrees() const {
  const auto& a = input_.accelerometer();
  if (!a) return 0;
  // In landscape the device's X axis points up; turning it clockwise about the screen's normal
  // tips gravity's pull onto its Y axis. Leaning back shrinks both alike, so their angle is the
  // turn whatever the lean, until the phone lies (nearly) flat and the screen plane carries too
  // little gravity to read: straight ahead then.
  glm::vec2 inPlane = glm::vec2(a->x, a->y) * upSign_;
  if (glm::length(inPlane) < 0.15f * kGravity) return 0;
  return glm::degrees(std::atan2(inPlane.y, inPlane.x));
}

void TiltSteering::BeginFrame() {
  const auto& a = input_.accelerometer();
  if (a) {
    // Which long edge is up decides the sign; near flat (X carries little gravity) keep the last.
    if (std::abs(a->x) > 0.2f * kGravity) upSign_ = a->x > 0 ? 1.0f : -1.0f;
  }
  input_.SetAxisSource("Accelerometer", "Tilt", a ? AxisFor(RollDegrees()) : 0.0f);
}

float TiltSteering::AxisFor(float roll) const {
  float d = roll - restDegrees;
  float past = std::max(std::abs(d) - std::max(neutralZoneDegrees, 0.0f), 0.0f);
  return std::clamp(std::copysign(past, d) / 90.0f, -1.0f, 1.0f);
}

float TiltSteering::Calibrate() {
  restDegrees = RollDegrees();
  return restDegrees;
}

}  // namespace tv
