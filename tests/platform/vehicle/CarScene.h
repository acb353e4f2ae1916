#pragma once
// A flat test ground with one car from the default blueprint, stepped at the game's 50 Hz.
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Mesh.h"
#include "platform/vehicle/vehicle.h"

namespace tv::test {

struct CarScene : PhysicsScene {
  GameObject* carObject = nullptr;
  VehicleController* car = nullptr;
  Rigidbody* body = nullptr;

  explicit CarScene(float groundFriction = 1.0f, VehicleBlueprint bp = {}) {
    engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    // Long enough for a minute at top speed along +Z; a triangle mesh keeps casts exact at
    // this size.
    GameObject* g = world.CreateObject("Ground");
    g->transform()->SetLocalPosition({0, 0, 2900});
    auto* mc = g->AddComponent<MeshCollider>();
    mc->sharedMesh = Mesh::Plane(400, 6000);
    mc->material.friction = groundFriction;
    bp.visuals = false;
    carObject = BuildVehicle(world, bp, {0, 0.8f, 0});
    car = carObject->GetComponent<VehicleController>();
    body = carObject->GetComponent<Rigidbody>();
    car->externalController = true;  // tests set the inputs themselves
  }
  // Physics steps at 50 Hz (the clock runs 60 ticks a second: 5 steps per 6 frames).
  void Steps(int n) {
    int64_t target = physics.stepCount() + n;
    while (physics.stepCount() < target) Frames(1);
  }
  void Drive(float seconds) { Steps(int(seconds * 50 + 0.5f)); }
  float Kmh() const { return glm::length(body->velocity()) * 3.6f; }
  // Brings the car to `kmh` on a straight line, then lets go of the throttle.
  void Launch(float kmh, float maxSeconds = 30) {
    car->throttleInput = 1;
    for (int i = 0; i < maxSeconds * 50 && Kmh() < kmh; ++i) Steps(1);
    car->throttleInput = 0;
  }
};

}  // namespace tv::test
