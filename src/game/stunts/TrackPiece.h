#pragma once
// One piece of a stunt course, shaped from a few numbers: its collider and its look are built
// when the piece is first shown (a course template costs nothing until it is spawned).
//   Box     a slab or block of `size` (x width, y height, z length), centred
//   Ramp    a wedge `size.z` long rising from 0 to `size.y` along +Z, `size.x` wide, bottom at y 0
//   Curve   a flat or banked road turning `angle` degrees (positive: to the right) on `radius`,
//           `size.x` wide, banked up to `bank` degrees towards the inside at its middle (flat at both
//           ends), entered along +Z at the origin
//   Volume  a box trigger of `size` (checkpoints, finish, failure volumes, pick-ups), invisible
//           unless it has a colour with alpha above 0
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

struct Mesh;

class TrackPiece : public Component {
 public:
  enum Shape { Box = 0, Ramp = 1, Curve = 3, Volume = 4 };  // 2 is not used
  int shape = Box;
  glm::vec3 size{4, 0.5f, 10};  // m
  float radius = 10;            // m (Curve)
  float angle = 90;             // degrees (Curve)
  float bank = 0;               // degrees (Curve)
  glm::vec4 color{0.55f, 0.56f, 0.6f, 1};
  float friction = 1;
  bool kinematic = false;       // moved by the game (moving floors, hammers, spinners): a kinematic body
  bool solid = true;            // false: only seen (markers, banners), nothing to hit

  void RegisterOperations() override;
  void OnCreate() override;

  // The shape's surface in the piece's own space (null for Box and Volume, which use boxes);
  // for the looks with an underside, for the collider the driving surface alone.
  std::shared_ptr<Mesh> MakeMesh(bool forLooks) const;
};

}  // namespace tv
