#pragma once
// A police car of the chase: it stands parked until the city controller lets the chase start,
// then hunts the player's car through the streets in its own lane, junction by junction along
// the shortest way, slowing for each turn. Close up it takes its place behind or beside the
// player and holds the player's pace; one of them may take the junction ahead instead, to cut
// the player off. Lights flash and the siren sounds while it chases.
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class RoadNetwork;

class PolicePursuer : public Component {
 public:
  using RegistryBase = PolicePursuer;  // listed by World::Registered: each one looks at the others every frame
  float chaseSpeed = 150;     // km/h the driver aims for on a straight
  float turnKmh = 35;         // km/h at a junction where the way turns
  float brakeDecel = 4.5f;    // m/s² it counts on to slow for a turn ahead: later braking is faster
  float turnBackMetres = 80;  // turning round costs as much as driving this much further
  // m/s² sideways its turns are planned with: a turn of radius r at sqrt(cornerGrip·r), no
  // faster than turnKmh. Below what the tyres hold, so a turn taken late still stays on the road.
  float cornerGrip = 6.5f;
  // m/s²: the most sideways grip its steering asks for at speed (the tyres hold some 7).
  float steerGrip = 8;
  // Where it goes close up: 0 beside the player, 1 behind it, 2 heads for the junction ahead
  // of the player while far, then falls in further back on the player's left. Slots 0 and 1
  // change places when the one beside is left far behind.
  int slot = 0;
  // This far from the player for 2 s, it comes back on the player's road behind it, out of the
  // camera's sight (0: never).
  float rejoinMetres = 90;
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  GameObject* Aim();
  void Chase(GameObject* player);
  void Lights(bool on);
  void TakeTurns(glm::vec3 q);
  bool Recover(RoadNetwork* net, GameObject* player, float dt);
  bool Rejoin(RoadNetwork* net, GameObject* player, float dt);
  void PutAt(glm::vec3 at, glm::vec3 dir, float metresPerSecond);
  Ref<GameObject> aim_;       // the point on the lane driven at, as the AI driver's target
  glm::vec3 lastTarget_{0};
  bool seenTarget_ = false;
  float freshPlan_ = 0;       // s left in which turning round costs nothing (the target jumped)
  float stuckFor_ = 0, flippedFor_ = 0, lostFor_ = 0;
  glm::vec3 stuckFrom_{0};
  bool lightsOn_ = false;
  std::vector<int> route_;    // the junctions of the way planned last
  int plannedFrom_ = -1, plannedTo_ = -1;  // the roads of the car and of the goal it was planned for
  bool plannedHeadOff_ = false;
  float replanIn_ = 0;        // s until the way is planned again anyway
  int role_ = -1;             // the slot it takes now: slots 0 and 1 change places (-1: not yet)
};

}  // namespace tv
