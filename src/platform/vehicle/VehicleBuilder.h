#pragma once
// Builds a drivable car from a blueprint: chassis box with its body, four raycast wheels with
// their models, a steering-wheel model and the controller. The catalogue's car models, tests,
// benchmarks and the test track all use it.
#include <glm/glm.hpp>
#include <string>

#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

class World;
class GameObject;

struct VehicleBlueprint {
  std::string name = "Car";
  glm::vec3 chassisHalfExtents{0.9f, 0.4f, 2.1f};  // m
  float mass = 1200;                                // kg
  glm::vec3 centerOfMass{0, -0.2f, 0};              // lowered: less roll, no tipping in turns
  float wheelX = 0.8f, wheelY = -0.2f, frontZ = 1.4f, rearZ = -1.4f;  // mount points
  WheelDef wheel;                                   // front / steered flags are set per wheel
  glm::vec4 color{0.8f, 0.1f, 0.1f, 1};
  bool visuals = true;                              // meshes for the body and the wheels
};

// The car's root object carries the Rigidbody and the VehicleController.
GameObject* BuildVehicle(World& world, const VehicleBlueprint& bp, const glm::vec3& position,
                         const glm::quat& rotation = glm::quat(1, 0, 0, 0));

}  // namespace tv
