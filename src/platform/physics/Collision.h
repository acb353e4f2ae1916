#pragma once
// What contact hooks and casts report.
#include <glm/glm.hpp>
#include <vector>

namespace tv {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0};  // from the other collider towards this one
  float separation = 0;  // negative: penetration depth
};

// Passed to OnCollisionEnter/Exit of the components on either side; fields describe the other side.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* gameObject = nullptr;
  // Velocity of the other side minus this side's at the first contact point, taken before the
  // step that made the contact (so an impact reports its closing speed, not the rebound).
  glm::vec3 relativeVelocity{0};
  std::vector<ContactPoint> contacts;  // empty on exit
};

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
};

}  // namespace tv
