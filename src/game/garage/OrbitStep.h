#pragma once
// The orbit both showroom cameras run each physics step around their centre: pointer drag and
// idle rotation feed the yaw and pitch velocities, scroll zooms within limits, occluders push
// the camera in, then the velocities decay. `Cam` carries the orbit fields by their names.
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace tv::garage {

// Whether the pointer is on a UI element (then the orbit ignores it); set by the UI layer.
inline std::function<bool()> uiElementSelected;
// Distance from `from` of the first hit on the way to `to` among `mask`'s layers; set by the
// physics layer. Without it nothing pushes the camera in.
inline std::function<std::optional<float>(glm::vec3 from, glm::vec3 to, int mask)> lineCast;

// Adds 360 below -360, subtracts 360 above 360, then clamps to [min, max].
inline float ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

// Pitch then yaw, as a camera's Euler angles (roll 0).
inline glm::quat OrbitRotation(float pitchDegrees, float yawDegrees) {
  return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}

// Pointer edges seen between steps (the input layer holds the button state only).
struct PointerEdges {
  bool last = false;
  void Read(const Input* input, bool& pressed, bool& released, bool& held) {
    bool down = input && input->pointerDown;
    pressed = down && !last;
    released = !down && last;
    held = down;
    last = down;
  }
};

template <class Cam>
void OrbitStep(Cam& c, Transform& camera, const Transform& target, const Input* input, float autoRotateSpeed, float stepTime) {
  bool pressed, released, held;
  c.pointer.Read(input, pressed, released, held);
  bool onUi = uiElementSelected && uiElementSelected();
  if (!onUi) {
    if (pressed) {
      c.dragging = true;
    } else if (released) {
      c.dragging = false;
    } else if (held && c.dragging) {
      c.velocityX += c.dragSpeed * (input ? input->GetAxis("Mouse X") : 0) * c.distance * 0.02f;
      c.ClockwiseRotation = c.velocityX > 0;
      c.velocityY += c.dragSpeed * (input ? input->GetAxis("Mouse Y") : 0) * 0.02f;
    }
  }
  if (c.isAuomated && !c.dragging) {
    float idle = autoRotateSpeed * 0.005f * c.distance * 0.02f;
    c.velocityX += c.ClockwiseRotation ? idle : -idle;
  }
  c.rotationYAxis += c.velocityX;
  c.rotationXAxis = ClampAngle(c.rotationXAxis - c.velocityY, c.yMinLimit, c.yMaxLimit);
  glm::quat rotation = OrbitRotation(c.rotationXAxis, c.rotationYAxis);
  c.distance = std::clamp(c.distance - 5 * (input ? input->GetAxis("Mouse ScrollWheel") : 0), c.distanceMin, c.distanceMax);
  if (lineCast)
    if (auto hit = lineCast(target.position(), camera.position(), c.Layermask)) c.distance -= *hit;
  camera.SetRotation(rotation);
  camera.SetPosition(target.position() + rotation * glm::vec3(0, 0, -c.distance));
  float decay = std::clamp(stepTime * c.smoothTime, 0.0f, 1.0f);
  c.velocityX += (0 - c.velocityX) * decay;
  c.velocityY += (0 - c.velocityY) * decay;
}

}  // namespace tv::garage
