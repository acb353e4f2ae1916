#pragma once
// The test track's own pieces, named by assets/scenes/test_track.json: the slalom's cones (light
// bodies the car can knock over) and the timing gate that logs each crossing, so a run shows
// the trigger hooks working. The ground, ramps and ice are track pieces.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv::content {

class TrackCone : public Component {
 public:
  float radius = 0.25f;  // m
  float height = 0.8f;   // m
  float mass = 4;        // kg
  glm::vec4 color{1, 0.45f, 0, 1};

  void OnCreate() override;
  void RegisterOperations() override;

 private:
  bool built_ = false;
};

class TimingGate : public Component {
 public:
  int crossings = 0;

  void OnTriggerEnter(Collider& other) override;
  void RegisterOperations() override;
};

}  // namespace tv::content
