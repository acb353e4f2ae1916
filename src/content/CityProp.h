#pragma once
// Pieces of the city as its scene file describes them: a kind, a size, a colour and a texture.
// When first shown each gives itself the collider and look of its kind (renderer on its own
// object, so breakables can hide it), so the file lists props instead of meshes and colliders.
//
//   Block     a solid textured box (buildings, kerbs, shelters, walls); size: the box
//   Paint     a flat look on the ground, no collider (roads, markings, grass); size: w, h, l
//   Trigger   a trigger box of `size` centred on the object
//   Pole      a solid upright cylinder (posts, bins, trunks, hydrants); size: diameter, height
//   Foliage   a sphere with no collider (tree crowns); size.x: diameter
//   Look      a box look with no collider (signs, glass, lamps); size: the box
//   Ramp      a solid wedge-like slab tilted up along +Z by `tilt` degrees; size: the slab
//   Solid     a box collider of `size` with no look (props drawn by their children)
//
// `drawn` and `solid` split a prop in two: a city block's look is hidden with its zone while its
// colliders stand in a part of the scene that stays active, so cars far from the player still
// meet the buildings.
//
// Also here, the other pieces the file names that are built from a few numbers: a ragdoll
// (jointed bodies), broken pieces that scatter, and a police car of the chase.
#include <glm/glm.hpp>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace tv::content {

class CityProp : public Component {
 public:
  enum class Kind { Block = 0, Paint = 1, Trigger = 2, Pole = 3, Foliage = 4, Look = 5, Ramp = 6, Solid = 7 };
  Kind kind = Kind::Block;
  glm::vec3 size{1, 1, 1};
  glm::vec4 color{0.7f, 0.7f, 0.7f, 1};
  std::string texture;           // asset name; empty: colour only
  glm::vec2 textureScale{1, 1};  // repeats of the texture across the faces
  float tilt = 0;                // Ramp: degrees
  bool emissive = false;         // glows (lamps, the flash)
  bool drawn = true;             // false: the collider alone
  bool solid = true;             // false: the look alone (kinds that have a collider)

  void OnCreate() override;
  void RegisterOperations() override;

 private:
  bool built_ = false;
};

// A pedestrian who was run over: pelvis, chest, head, arms and legs on cone-twist joints.
class Ragdoll : public Component {
 public:
  glm::vec4 shirt{0.2f, 0.4f, 0.8f, 1};
  glm::vec4 trousers{0.15f, 0.15f, 0.2f, 1};
  void OnCreate() override;
  void RegisterOperations() override;

 private:
  bool built_ = false;
};

// The broken version of a street prop: a handful of pieces that fly apart and stay.
class BrokenPieces : public Component {
 public:
  int pieces = 6;
  glm::vec3 pieceSize{0.4f, 0.4f, 0.4f};
  glm::vec4 color{0.5f, 0.5f, 0.5f, 1};
  void OnCreate() override;
  void RegisterOperations() override;

 private:
  bool built_ = false;
};

// A barrier arm that lifts and drops about its Z axis for ever, `period` seconds a cycle, and
// says so each time it starts to lift (the gate's sound hangs on `onLift`).
class SwingArm : public Component {
 public:
  float maxAngle = 80;
  float period = 6;
  Event onLift;
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  float t_ = 0;
};

// Keeps the cinematic camera's pivot on a smooth path behind and beside the player's car, so
// the cinematic view the driving scenes settle in follows the drive.
class CinematicFollow : public Component {
 public:
  glm::vec3 offset{3.5f, 3.2f, -9.5f};  // right, up, back of the car
  float follow = 3;                      // 1/s
  void OnLateFrame() override;
  void RegisterOperations() override;
};

// One slat of a three-sided billboard: a triangular prism of three faces ("Face_0".."Face_2",
// each with its own material) showing slice `index` of `count` of whatever poster is on it.
class BillboardSlat : public Component {
 public:
  int index = 0, count = 1;
  float width = 1, height = 4;
  void OnCreate() override;
  void RegisterOperations() override;

 private:
  bool built_ = false;
};

// A police car of the chase, built where this object stands: AI driver, pursuit and siren.
class PoliceCarSpawn : public Component {
 public:
  float chaseSpeed = 140;
  int slot = 0;  // the pursuer's place in the chase (PolicePursuer::slot)
  std::shared_ptr<AudioClip> sirenClip;  // looped on the car while it chases
  void OnCreate() override;
  void RegisterOperations() override;

 private:
  bool built_ = false;
};

}  // namespace tv::content
