#pragma once
// On the player's car in the driving scenes: the nitro boost the stunt and parking controllers
// fire. One boost is a mass-independent push along the car's forward direction plus an upward
// impulse at `jumpAnchor`.
//
// The rigid body arrives with the vehicle layer; until then each boost is kept in `lastBoost`
// and handed to `applyBoost` when one is set, so the connection is
//   applyBoost = [rb](const Boost& b) { rb->AddForce(b.acceleration, ForceMode::Acceleration);
//                                       rb->AddForceAtPosition(b.impulse, b.point, ForceMode::Impulse); };
#include <functional>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class PlayerVehicleSttings : public Component {
 public:
  struct Boost {
    glm::vec3 acceleration{0};  // m/s^2, applied once, mass-independent
    glm::vec3 impulse{0};       // N*s at `point`
    glm::vec3 point{0};         // world position of jumpAnchor (the car's position without one)
  };

  Ref<Component> rb;  // the car's rigid body, taken on the first frame
  float SpeedBoostThrust = 0;
  float jumpForce = 0;
  Ref<Transform> jumpAnchor;
  Ref<GameObject> SpeedParticles;  // not used
  // The stunt controller's speed-effect object, shown by a boost when the scene has one.
  Ref<GameObject> speedEffect;
  std::function<void(const Boost&)> applyBoost;

  Boost lastBoost;
  int boostCount = 0;

  inline static Ref<PlayerVehicleSttings> instance;

  void OnStart() override;
  void RegisterOperations() override { Op("StartSpeedBoost", &PlayerVehicleSttings::StartSpeedBoost); }
  void StartSpeedBoost();
};

}  // namespace tv
