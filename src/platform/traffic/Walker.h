#pragma once
// The town's pedestrians: sidewalk loops, and walkers that pace along them (kinematic bodies
// moved every physics step). The walker's object is a template the scene gives; whatever
// triggers it carries come along.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Sidewalks : public Component {
 public:
  static inline Ref<Sidewalks> instance;
  std::vector<glm::vec3> points;  // every loop's corners, loop after loop
  std::vector<int> loopStart;     // index of each loop's first point in `points`

  void AddLoop(const std::vector<glm::vec3>& corners);
  int loopCount() const { return int(loopStart.size()); }
  float LoopLength(int loop) const;
  // Position and heading `distance` m along a loop (wraps).
  glm::vec3 PointAt(int loop, float distance, glm::vec3* heading = nullptr) const;

  void OnEnable() override { SetInstance(instance); }
  void RegisterOperations() override;

 private:
  int LoopEnd(int loop) const { return loop + 1 < loopCount() ? loopStart[loop + 1] : int(points.size()); }
};

class Walker : public Component {
 public:
  int loop = 0;
  float distance = 0;   // m along the loop
  float speed = 1.4f;   // m/s; negative walks the loop backwards

  void OnPhysicsStep() override;
  void RegisterOperations() override;
  void Place();
};

// Spawns `count` walkers from the templates (in turn) on random sidewalk spots, as children of
// this object.
class PedestrianSpawner : public Component {
 public:
  std::vector<Ref<GameObject>> templates;
  int count = 40;
  int spawned = 0;
  void OnStart() override;
  void Spawn();
  void RegisterOperations() override;
};

}  // namespace tv
