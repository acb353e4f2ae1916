#include "game/garage/Door.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "game/garage/GarageUi.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace tv {

namespace {

constexpr float kCloseSpeed = 250;  // degrees per second
constexpr float kOpenSpeed = 300;

glm::quat FromEuler(float x, float y, float z) {
  return glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1));
}

// Turns `from` towards `to` by at most `maxDegrees`; exactly `to` once within reach.
glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  float d = std::clamp(std::abs(glm::dot(from, to)), 0.0f, 1.0f);
  float angle = glm::degrees(2 * std::acos(d));
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

// A local Euler angle as reported in 0..360.
float Wrapped(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  return a < 0 ? a + 360 : a;
}

}  // namespace

void Door::OpenDoor() {
  isButtonPressed = true;
  garage::PlaySoundOnce(doorSound, isOpened ? doorClose : doorOpen);
}

void Door::OnFrame() {
  if (!isButtonPressed) return;
  Transform* t = Swinging();
  float dt = time().deltaTime();
  int axis = RotateOnAngleX ? 0 : RotateOnAngleY ? 1 : RotateOnAngleZ ? 2 : -1;
  if (isOpened) {
    glm::quat goal = FromEuler(initialAngleX, initialAngleY, initialAngleZ);
    t->SetLocalRotation(RotateTowards(t->localRotation, goal, kCloseSpeed * dt));
    if (axis < 0) return;  // no axis decides: the door turns but never ends its swing
    float target = (&initialAngleX)[axis];
    // Compared in single precision after adding 360, which absorbs the last rounding of the
    // angle read back from the rotation; reaching the goal rotation also ends the swing.
    bool done = float(Wrapped(t->localEulerAngles()[axis]) + 360.0f) == float(target + 360.0f) || t->localRotation == goal;
    if (done) {
      isButtonPressed = false;
      isOpened = false;
    }
  } else {
    glm::quat goal = FromEuler(rotationAngleX, rotationAngleY, rotationAngleZ);
    t->SetLocalRotation(RotateTowards(t->localRotation, goal, kOpenSpeed * dt));
    if (axis < 0) return;
    float target = (&rotationAngleX)[axis];
    float now = Wrapped(t->localEulerAngles()[axis]);
    bool done = target >= 0 ? float(now + 360.0f) == float(target + 360.0f) : float(now) == float(target + 360.0f);
    if (done || t->localRotation == goal) {
      isButtonPressed = false;
      isOpened = true;
    }
  }
}

}  // namespace tv
