/*
 * Seeds the orbit angles from the camera's starting rotation, then runs the shared orbit step on
 * each physics step that has a target.
 */
#include "game/garage/DragMouseOrbitAutomated.h"

#include "platform/core/Engine.h"

namespace tv {

void DragMouseOrbitAutomated::OnStart() {
  glm::vec3 euler = transform()->localEulerAngles();
  rotationYAxis = euler.y;
  rotationXAxis = euler.x;
}

void DragMouseOrbitAutomated::OnPhysicsStep() {
  if (Transform* centre = target.get())
    garage::OrbitStep(*this, engine(), *transform(), *centre, AudtoRotateSpeed, time().deltaTime());
}

}  // namespace tv
