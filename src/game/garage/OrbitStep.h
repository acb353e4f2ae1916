#pragma once
// The orbit both showroom cameras run each physics step around their centre: pointer drag and
// idle rotation feed the yaw and pitch velocities, the wheel or a pinch zooms within limits (a
// wheel over a scroll list scrolls the list instead), occluders push the camera in, then the
// velocities decay. `Cam` carries the orbit fields by their names.
#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UiSystem.h"

namespace tv::garage {

// Whether a UI element holds the pointer (then the orbit ignores it). Unset: the pointer is on
// an interactable widget of the UI layer. Tests set it.
inline std::function<bool()> uiElementSelected;

inline bool PointerOnUi(Engine& engine, const Input* input) {
  if (uiElementSelected) return uiElementSelected();
  UiSystem* ui = engine.Get<UiSystem>();
  return ui && input && ui->HitTest(input->pointerPosition).handler != nullptr;
}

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

// What the pointer did since the last step: press and release edges (the input layer holds the
// button state only), and the "Mouse X", "Mouse Y" and "Mouse ScrollWheel" deltas. Those axes
// are the named axes (scripts hold them) plus the window pointer's own motion: 0.1 per pixel,
// y up, and 0.1 per wheel notch, each frame's wheel counted once. On a touch screen two fingers
// zoom as the wheel does: spreading them by kPinchPixels counts as a notch towards the car.
// While two are down the pointer hops between them, so it does not turn the camera.
inline constexpr float kPinchPixels = 100;

struct PointerEdges {
  bool last = false;
  bool hasPosition = false;
  glm::vec2 lastPosition{0, 0};
  int64_t wheelFrame = -1;
  size_t fingers = 0;   // touches down at the last step
  float pinchSpan = -1;  // distance between the first two of them; -1: fewer were down

  void Read(const Input* input, bool& pressed, bool& released, bool& held) {
    bool down = input && input->pointerDown;
    pressed = down && !last;
    released = !down && last;
    held = down;
    last = down;
  }
  // `ui`, when given, keeps a wheel turned over a scroll list for the list.
  glm::vec3 Deltas(const Input* input, int frame, const UiSystem* ui = nullptr) {
    if (!input) return glm::vec3(0);
    float wheel = 0, pinch = 0;
    if (frame != wheelFrame) {
      wheelFrame = frame;
      for (const PointerEvent& e : input->pointerEvents())
        if (e.kind == PointerEvent::Kind::Wheel && !(ui && ui->ScrollListAt(e.position))) wheel += e.wheel;
    }
    const auto& touches = input->touches();
    float span = touches.size() >= 2 ? glm::distance(touches.begin()->second, std::next(touches.begin())->second) : -1;
    if (span >= 0 && pinchSpan >= 0) pinch = (span - pinchSpan) / kPinchPixels;
    pinchSpan = span;
    if (touches.size() != fingers) hasPosition = false;  // the pointer now follows another finger
    fingers = touches.size();
    glm::vec2 moved = hasPosition && fingers < 2 ? input->pointerPosition - lastPosition : glm::vec2(0);
    lastPosition = input->pointerPosition;
    hasPosition = true;
    return {input->GetAxis("Mouse X") + moved.x * 0.1f, input->GetAxis("Mouse Y") - moved.y * 0.1f,
            input->GetAxis("Mouse ScrollWheel") + (wheel + pinch) * 0.1f};
  }
};

template <class Cam>
void OrbitStep(Cam& c, Engine& engine, Transform& camera, const Transform& target, float autoRotateSpeed, float stepTime) {
  const Input* input = engine.Get<Input>();
  bool pressed, released, held;
  c.pointer.Read(input, pressed, released, held);
  glm::vec3 axes = c.pointer.Deltas(input, engine.time().frameCount(), engine.Get<UiSystem>());
  bool onUi = PointerOnUi(engine, input);
  if (!onUi) {
    if (pressed) {
      c.dragging = true;
    } else if (released) {
      c.dragging = false;
    } else if (held && c.dragging) {
      c.velocityX += c.dragSpeed * axes.x * c.distance * 0.02f;
      c.ClockwiseRotation = c.velocityX > 0;
      c.velocityY += c.dragSpeed * axes.y * 0.02f;
    }
  }
  if (c.isAuomated && !c.dragging) {
    float idle = autoRotateSpeed * 0.005f * c.distance * 0.02f;
    c.velocityX += c.ClockwiseRotation ? idle : -idle;
  }
  c.rotationYAxis += c.velocityX;
  c.rotationXAxis = ClampAngle(c.rotationXAxis - c.velocityY, c.yMinLimit, c.yMaxLimit);
  glm::quat rotation = OrbitRotation(c.rotationXAxis, c.rotationYAxis);
  c.distance = std::clamp(c.distance - 5 * axes.z, c.distanceMin, c.distanceMax);
  // Whatever stands between the car and the camera pushes the camera in.
  RaycastHit hit;
  if (PhysicsWorld* physics = engine.Get<PhysicsWorld>(); physics && c.Layermask != 0)
    if (physics->Linecast(target.position(), camera.position(), &hit, uint32_t(c.Layermask))) c.distance -= hit.distance;
  camera.SetRotation(rotation);
  camera.SetPosition(target.position() + rotation * glm::vec3(0, 0, -c.distance));
  float decay = std::clamp(stepTime * c.smoothTime, 0.0f, 1.0f);
  c.velocityX += (0 - c.velocityX) * decay;
  c.velocityY += (0 - c.velocityY) * decay;
}

}  // namespace tv::garage
