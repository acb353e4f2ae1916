#pragma once
// Fills the road graph with traffic when the scene starts: `count` cars built from the default
// blueprint in varied colours, on random lanes, at least `spacing` apart along their lane (closer
// when the lanes could not hold them all), as children of this object (hiding it hides the traffic).
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class TrafficSpawner : public Component {
 public:
  int count = 30;
  float spacing = 14;       // m between spawned cars in one lane
  float cruiseKmh = 45;
  bool visuals = true;      // false: bodies without meshes (benchmarks)
  // No car starts within keepClearRadius of these (the player's spawn point): one spawned onto a
  // standing car would shove it down the street.
  std::vector<Ref<Transform>> keepClearOf;
  float keepClearRadius = 25;  // m
  std::vector<glm::vec4> colours{{0.85f, 0.85f, 0.82f, 1}, {0.12f, 0.14f, 0.18f, 1}, {0.7f, 0.1f, 0.08f, 1},
                                 {0.15f, 0.3f, 0.65f, 1}, {0.9f, 0.75f, 0.1f, 1}, {0.25f, 0.5f, 0.3f, 1}};
  int spawned = 0;

  void OnStart() override;
  void RegisterOperations() override;
  // Spawns the cars now (OnStart calls it; benchmarks call it directly).
  void Spawn();
};

}  // namespace tv
