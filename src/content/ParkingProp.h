#pragma once
// One piece of a parking lot as level files describe it: a kind, a size and a colour. When its
// object is first shown it gives itself the collider and the look of its kind, so a level file
// lists props instead of colliders and meshes.
//
//   Block     a solid box: walls, barriers, kerbs, pillars (size: the box)
//   ParkedCar a solid parked car: body box of `size`, a cabin and four wheels drawn on it
//   Cone      a traffic cone standing on the ground (size: base width, height, base width)
//   Paint     a flat marking on the ground, no collider (size: width, -, length)
//   Trigger   a trigger box of `size` whose bottom rests on the object's origin
//   Arrow     the guide arrow over a bay, pointing down and bobbing, no collider (size.y: its height)
//   Ground    the lot's floor: a solid box whose top is at the object's origin
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv::content {

class ParkingProp : public Component {
 public:
  enum class Kind { Block = 0, ParkedCar = 1, Cone = 2, Paint = 3, Trigger = 4, Arrow = 5, Ground = 6 };

  Kind kind = Kind::Block;
  glm::vec3 size{1, 1, 1};       // m
  glm::vec4 color{0.6f, 0.6f, 0.6f, 1};

  void OnCreate() override;
  void RegisterOperations() override;

 private:
  void Look(const char* name, glm::vec3 at, glm::vec3 boxSize, glm::vec4 tint);
  bool built_ = false;
};

}  // namespace tv::content
