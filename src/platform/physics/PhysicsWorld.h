#pragma once
// The physics world: one per engine, a frame system and a service (engine.Get<PhysicsWorld>()).
//
// Each fixed step (Simulate, then DispatchContacts):
//   1. sync in     field changes and transforms the game moved (teleports, kinematic targets);
//                  only bodies not parked and transforms stamped since the last sync are read;
//                  parked bodies the game moved or changed, or near anything awake, rejoin
//                  the simulation before the step
//   2. step        one Bullet step of exactly the fixed delta (no sub-steps, no interpolation)
//   3. sync out    poses of awake bodies written to their transforms; a body that fell asleep
//                  with nothing awake near it is parked (see Rigidbody::State::parked)
//   4. contacts    trigger and collision pairs read from Bullet's contact manifolds (points at
//                  distance <= 0) and compared with the previous step's pairs; solid pairs with
//                  both sides at rest (static or asleep) are carried over unread
//   5. dispatch    hooks called after the step: exits, then enters, then trigger stays; within
//                  one kind by the pair's collider ids. Nothing is called while Bullet iterates.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btTypedConstraint;

namespace tv {

class Joint;

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

enum class QueryTriggers { Ignore, Collide };

class PhysicsWorld final : public EngineSystem {
 public:
  // Provides itself as the engine's PhysicsWorld service and joins its frame.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& engine() const { return engine_; }
  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g);
  // Contact solver passes per step (Bullet's default, 10). Fewer are cheaper where many bodies
  // touch at once, at the price of softer stacks; 1..100.
  int solverIterations() const;
  void SetSolverIterations(int iterations);

  // Layer collision matrix (symmetric). Casts use their own layer masks.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Casts skip triggers unless asked, and skip `ignore` (a caster's own body).
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit = nullptr,
               uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore,
               const Rigidbody* ignore = nullptr);
  bool Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit* hit = nullptr, uint32_t layerMask = kAllLayers);
  // Several short casts at once, as a car's wheels make them: one walk of the broadphase over the
  // box around them all, then each ray against what that walk found. Each result is Raycast's;
  // hits[i] and grounded[i] are ray i's. Cheaper than one Raycast per ray when the rays are close.
  struct Ray {
    glm::vec3 origin{0}, direction{0, -1, 0};
    float maxDistance = 0;
    uint32_t layerMask = kAllLayers;
  };
  void RaycastNearby(const Ray* rays, int count, RaycastHit* hits, bool* grounded,
                     QueryTriggers triggers = QueryTriggers::Ignore, const Rigidbody* ignore = nullptr);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                     uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                  RaycastHit* hit = nullptr, uint32_t layerMask = kAllLayers, const Rigidbody* ignore = nullptr);

  // EngineSystem: one fixed step.
  void Simulate(float dt) override;
  void DispatchContacts() override;
  // Both phases at once, for benchmarks and tests that step the world directly.
  void Step(float dt) {
    Simulate(dt);
    DispatchContacts();
  }
  int64_t stepCount() const { return steps_; }
  btDiscreteDynamicsWorld& bullet();

  // Registration, used by the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void RebuildBody(Rigidbody* rb);
  // Builds what was added since the last step (steps and casts call it themselves).
  void Flush();
  // Takes a parked body back into the simulation (still asleep; Bullet wakes it on contact).
  void Unpark(Rigidbody* rb);
  int parkedCount() const;
  void AddJoint(Joint* j);
  void RemoveJoint(Joint* j);

  struct Impl;

 private:
  void BuildStatic(Collider* c);
  Rigidbody* OwnerBody(Collider* c) const;
  void DropPairsOf(uint32_t colliderId);
  void SyncIn(float dt);
  void SyncOut();
  void CollectContacts();
  void RetryJoints();
  void TryPark(Rigidbody* rb);
  void UnparkNearAwake(float dt);
  void RebuildFixedTree();
  // Whether a trigger or a parked body of this world needs the transform's move reports; if
  // none does, stops watching it (and, when `forget`, drops its pending report: it may go).
  bool NeedsWatch(Transform* t) const;
  void ReleaseWatch(Transform* t, bool forget);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  glm::vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMatrix_[kLayerCount];
  uint32_t nextId_ = 1;
  int64_t steps_ = 0;
};

}  // namespace tv
