/*
 * Turns the object by a fixed angle each physics step, about the first axis flag that is set. With
 * no flag set it stays still.
 */
#include "game/stunts/ContinuousRotation.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace tv {

void ContinuousRotation::RegisterOperations() {
  Field("speed", &ContinuousRotation::speed);
  Field("x", &ContinuousRotation::x);
  Field("y", &ContinuousRotation::y);
  Field("z", &ContinuousRotation::z);
}

void ContinuousRotation::OnPhysicsStep() {
  float step = speed * time().fixedDeltaTime();
  glm::vec3 axis = x ? glm::vec3(1, 0, 0) : y ? glm::vec3(0, 1, 0) : z ? glm::vec3(0, 0, 1) : glm::vec3(0);
  if (axis == glm::vec3(0)) return;
  // Multiplying on the right turns about the part's own axis. At speed 90 and a 0.02 s step, that
  // is 1.8 degrees.
  transform()->SetLocalRotation(transform()->localRotation * glm::angleAxis(glm::radians(step), axis));
}

}  // namespace tv
