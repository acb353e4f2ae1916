#pragma once
// A floor that travels start -> mid -> final -> start, one leg at a time, pausing at the start.
// Its points are local positions. The floor carries a kinematic body so that it pushes the car.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class MovingFloors : public Component {
 public:
  float speed = 0.5f;  // legs per second
  glm::vec3 startPosition{0}, midPosition{0}, finalPosition{0};
  float fraction = 0;  // progress along the current leg, 0..1
  float waitTime = 3;  // s at the start point
  bool CanMove = false;
  glm::vec3 initialPos{0}, FinalPos{0};  // the current leg's ends

  void RegisterOperations() override;
  void OnStart() override;
  void OnPhysicsStep() override;

  int legsStarted = 0;  // how many legs were released (tests, overlay)

 private:
  Task Cycle();
};

}  // namespace tv
