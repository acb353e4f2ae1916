#pragma once
// On the player's car in the driving scenes: the nitro boost the stunt and parking controllers
// fire. One boost is a mass-independent push along the car's forward direction plus an upward
// impulse at `jumpAnchor`.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

class PlayerVehicleSttings : public Component {
 public:
  struct Boost {
    glm::vec3 acceleration{0};  // m/s^2, applied once, mass-independent
    glm::vec3 impulse{0};       // N*s at `point`
    glm::vec3 point{0};         // world position of jumpAnchor (the car's position without one)
  };

  Ref<Rigidbody> rb;  // the car's rigid body, taken on the first frame
  float SpeedBoostThrust = 0;
  float jumpForce = 0;
  Ref<Transform> jumpAnchor;
  Ref<GameObject> SpeedParticles;  // not used
  // The stunt controller's speed-effect object, shown by a boost when the scene has one.
  Ref<GameObject> speedEffect;

  Boost lastBoost;  // the last boost handed to the rigid body
  int boostCount = 0;

  inline static Ref<PlayerVehicleSttings> instance;

  void OnStart() override;
  void RegisterOperations() override { Op("StartSpeedBoost", &PlayerVehicleSttings::StartSpeedBoost); }
  void StartSpeedBoost();
};

}  // namespace tv
