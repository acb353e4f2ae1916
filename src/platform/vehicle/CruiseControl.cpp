/*
 * Each physics step replaces the forward part of the Rigidbody's velocity, converting km/h to m/s.
 */
#include "platform/vehicle/CruiseControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

void CruiseControl::RegisterOperations() { Field("targetKmh", &CruiseControl::targetKmh); }

void CruiseControl::OnPhysicsStep() {
  auto* rb = gameObject()->GetComponent<Rigidbody>();
  if (!rb) return;
  glm::vec3 forward = transform()->forward();
  glm::vec3 v = rb->velocity();
  // At 36 km/h wanted and 4 m/s forward, this adds 6 m/s.
  v += forward * (targetKmh / 3.6f - glm::dot(v, forward));
  rb->SetVelocity(v);
  rb->WakeUp();
}

}  // namespace tv
