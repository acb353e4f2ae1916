#pragma once
// A police car of the chase: its AI driver stands until the city controller lets the chase
// start, then hunts the player's car through the streets: straight at it on the same road,
// else junction by junction along the shortest way there, slowing for each turn.
#include "platform/core/Component.h"

namespace tv {

class PolicePursuer : public Component {
 public:
  float chaseSpeed = 150;   // km/h the driver aims for on a straight
  float turnKmh = 35;       // km/h at a junction where the way turns
  float kmhPerMetre = 1.0f; // allowed above turnKmh per metre still to go to that junction
  float turnBackMetres = 80; // turning round costs as much as driving this much further
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  GameObject* Aim();
  Ref<GameObject> aim_;     // the junction driven to next, as the AI driver's target
  float stopDistance_ = -1; // the driver's own, kept for when the player is the target
};

}  // namespace tv
