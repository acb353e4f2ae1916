#pragma once
// A raycast wheel: sits on the mount point of a car (its object's position in the car) and is
// simulated by the car's VehicleController each physics step. Suspension and tyre follow the
// usual raycast-vehicle model: spring and dampers along the car's down axis, a tyre whose grip
// depends on the combined slip of the contact patch and on the load.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv {

class Collider;

struct WheelDef {
  float radius = 0.35f;             // m
  float suspensionRestLength = 0.3f;  // m, mount point to wheel centre at rest
  float maxSuspensionTravel = 0.2f;   // m either way of the rest length
  float spring = 36000;             // N/m
  float damperCompression = 2760;   // N·s/m
  float damperRelaxation = 5280;    // N·s/m
  float maxSuspensionForce = 12000; // N
  float inertia = 1.2f;             // kg·m² of wheel, brake disc and axle
  float grip = 1.5f;                // tyre friction, multiplied by the ground's
  float rollInfluence = 0.1f;       // 0: side forces act at the centre-of-mass height (no roll)
  bool steered = false;
  bool front = false;
  uint32_t layerMask = kAllLayers;  // what the tyre stands on (triggers never)
};

class WheelCollider : public Component {
 public:
  WheelDef def;
  Ref<Transform> wheelModel;  // visual wheel, placed, spun and steered every frame

  // State after the last physics step.
  bool isGrounded = false;
  RaycastHit hit;
  float suspensionLength = 0.3f;
  float angularVelocity = 0;  // rad/s, positive rolling forward
  float rotationAngle = 0;    // rad, the model's spin
  float steerAngle = 0;       // degrees, positive to the right
  float motorTorque = 0;      // N·m at the axle this step
  float brakeTorque = 0;      // N·m this step (after the aids)
  float slipRatio = 0;        // longitudinal: (spin speed - ground speed) / ground speed
  float slipAngle = 0;        // rad
  float load = 0;             // N, suspension force
  glm::vec3 localMount{0};    // mount point in the car's space

  float rpm() const { return angularVelocity * 9.549297f; }
};

}  // namespace tv
