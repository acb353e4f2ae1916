// Bodies, the transform sync both ways, casts, layers, joints and determinism.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/physics/PhysicsScene.h"

namespace tv {
namespace {

using test::PhysicsScene;

TEST(Physics, BodyFallsAndRestsOnGround) {
  PhysicsScene s;
  s.Ground();
  GameObject* box = s.Box("Crate", {0, 5, 0}, glm::vec3(1), 10);
  s.Seconds(0.5);
  EXPECT_LT(box->transform()->position().y, 5.0f) << "gravity moves the transform";
  s.Seconds(3);
  // The ground's top face is at y = 0, so a unit box at rest has its centre half a metre above it.
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
}

TEST(Physics, GameMovedTransformTeleportsTheBody) {
  PhysicsScene s;
  s.Ground();
  GameObject* box = s.Box("Crate", {0, 0.5f, 0}, glm::vec3(1), 10);
  // The body settles first, so the move below is made on one the simulation has already been
  // driving.
  s.Seconds(1);
  box->transform()->SetPosition({20, 3, 5});
  // A single frame gives gravity next to no time: the box must still be above 2.9 after starting
  // from 3.
  s.Frames(1);
  glm::vec3 p = box->transform()->position();
  EXPECT_NEAR(p.x, 20, 1e-3);
  EXPECT_NEAR(p.z, 5, 1e-3);
  EXPECT_GT(p.y, 2.9f);
  // The body is asked as well as the transform. Had only the transform moved, the body would still
  // report x near 0.
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->position().x, 20, 1e-3);
}

TEST(Physics, KinematicBodyFollowsTransformAndPushes) {
  PhysicsScene s;
  s.Ground();
  GameObject* pusher = s.Box("Pusher", {-3, 0.5f, 0}, glm::vec3(1), 50);
  pusher->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* crate = s.Box("Crate", {0, 0.5f, 0}, glm::vec3(1), 5);
  // 120 steps of 0.05 m carry the pusher from x = -3 to 3. Its front face starts at -2.5 and the
  // crate's near face at -0.5, so they meet after 2 m, about 40 frames in, and the rest of the way
  // is pushing.
  for (int i = 0; i < 120; ++i) {
    { auto v = pusher->transform()->localPosition; v.x = pusher->transform()->localPosition.x + (0.05f); pusher->transform()->SetLocalPosition(v); }  // 3 m/s
    s.Frames(1);
  }
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4) << "kinematic: gravity does not move it";
  EXPECT_GT(crate->transform()->position().x, 1.5f) << "the kinematic mover pushed the crate";
}

TEST(Physics, SettingsChangedAfterCreationApply) {
  PhysicsScene s;
  // There is no ground here, so only the body's own settings can keep the box at its height.
  GameObject* a = s.Box("Floating", {0, 10, 0}, glm::vec3(1), 1);
  a->GetComponent<Rigidbody>()->useGravity = false;
  s.Seconds(1);
  EXPECT_NEAR(a->transform()->position().y, 10, 1e-4);
  // The body has been stepped for a second by now, so the flag must reach a body that already
  // exists.
  a->GetComponent<Rigidbody>()->useGravity = true;
  s.Seconds(0.5);
  EXPECT_LT(a->transform()->position().y, 9.5f);
  auto* rb = a->GetComponent<Rigidbody>();
  rb->constraints = FreezePosition;
  // The half-second fall left the box with a downward speed; it is cleared so that the freeze
  // starts from rest.
  rb->SetVelocity({0, 0, 0});
  // The height after the fall is not a round number, so the freeze is checked against the height
  // it began at.
  float y = a->transform()->position().y;
  s.Seconds(0.5);
  EXPECT_NEAR(a->transform()->position().y, y, 1e-3);
}

TEST(Physics, SolverIterationsStayInTheirRange) {
  PhysicsScene s;
  EXPECT_EQ(s.physics.solverIterations(), 10);
  s.physics.SetSolverIterations(4);
  EXPECT_EQ(s.physics.solverIterations(), 4);
  // A value outside 1..100 is refused, not clamped: the last good value, 4, stays in force and
  // each of the three attempts logs one warning.
  for (int bad : {0, -3, 1000}) s.physics.SetSolverIterations(bad);
  EXPECT_EQ(s.physics.solverIterations(), 4);
  EXPECT_EQ(s.engine.log().Count("solver iterations is outside 1..100"), 3u);
}

TEST(Physics, BodiesSleepUnlessTheyMustNot) {
  PhysicsScene s;
  s.Ground();
  GameObject* a = s.Box("Sleeper", {0, 0.5f, 0}, glm::vec3(1), 10);
  GameObject* b = s.Box("Awake", {5, 0.5f, 0}, glm::vec3(1), 10);
  // The two boxes differ only in this flag and in where they stand, so the flag alone explains why
  // one sleeps and the other does not.
  b->GetComponent<Rigidbody>()->canSleep = false;
  s.Seconds(4);
  EXPECT_TRUE(a->GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_FALSE(b->GetComponent<Rigidbody>()->IsSleeping());
  // A force wakes a sleeper.
  a->GetComponent<Rigidbody>()->AddForce({0, 0, 2000});
  s.Frames(2);
  EXPECT_FALSE(a->GetComponent<Rigidbody>()->IsSleeping());
}

// Wheels stand on their ray hits: the distance to a box face is exact, tilted boxes and moving
// bodies included.
TEST(Physics, RaysHitBoxFacesExactly) {
  PhysicsScene s;
  s.Box("Slab", {0, -1, 0}, {400, 2, 400});  // ground-sized: the iterative cast is least exact here
  GameObject* tilted = s.Box("Tilted", {20, 0, 0}, {4, 1, 4});
  tilted->transform()->SetLocalEulerAngles({0, 0, 30});
  GameObject* crate = s.Box("Crate", {-10, 3, 0}, {2, 2, 2}, 5);
  // Gravity off keeps this dynamic body in place during the frame below. Its near face is at z =
  // -1, so the ray from z = -5 has 4 m to go.
  crate->GetComponent<Rigidbody>()->useGravity = false;
  s.Frames(1);
  // Expected distances come from plain geometry. A 45 degree ray from height 5 travels 5 * sqrt(2)
  // = 7.07. Over the box tilted by 30 degrees, half its thickness measured straight up is 0.5 /
  // cos 30 = 0.577, so the ray from height 3 travels 2.423; the top face's normal turns to (-sin
  // 30, cos 30, 0).
  struct Case {
    glm::vec3 from, dir;
    const char* what;
    float distance;
    glm::vec3 normal;
  } cases[] = {
      {{3.3f, 0.6543f, -2.1f}, {0, -1, 0}, "Slab", 0.6543f, {0, 1, 0}},
      {{0, 5, 0}, glm::normalize(glm::vec3(1, -1, 0)), "Slab", 5 * std::sqrt(2.0f), {0, 1, 0}},
      {{20, 3, 0}, {0, -1, 0}, "Tilted", 3 - 0.5f / std::cos(glm::radians(30.0f)), {-0.5f, 0.8660254f, 0}},
      {{-10, 3, -5}, {0, 0, 1}, "Crate", 4, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast(c.from, c.dir, 50, &hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), c.what);
    EXPECT_NEAR(hit.distance, c.distance, 2e-4f);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-3f);
  }
  // From height 0.5 a reach of 0.4 ends 0.1 above the slab, so the length limit must hold against
  // a face just beyond it.
  EXPECT_FALSE(s.physics.Raycast({0, 0.5f, 0}, {0, -1, 0}, 0.4f)) << "short of the face";
}

// Counts the levels on the longest path: 0 for an empty tree, 1 for a lone leaf, otherwise one
// more than the deeper child.
int TreeDepth(const btDbvtNode* n) {
  return !n ? 0 : n->isleaf() ? 1 : 1 + std::max(TreeDepth(n->childs[0]), TreeDepth(n->childs[1]));
}

// Rows of statics filed one by one into the broadphase's resting tree made it a list (every cast
// walked dozens of levels); rebuilt, it stays shallow, and casts still find each box.
TEST(Physics, ARowOfStaticsKeepsTheBroadphaseShallowAndCastable) {
  PhysicsScene s;
  const int n = 300;
  for (int i = 0; i < n; ++i) s.Box("Post", {2.0f * i, 0.5f, 0}, glm::vec3(1));
  // Bullet moves a proxy into the resting tree only after it has stayed put for a couple of steps,
  // so the frames have to run before the tree is examined.
  s.Frames(3);
  // The cast holds only while the world is built on Bullet's dynamic-tree broadphase. That keeps
  // moving proxies in set 0 and resting ones in set 1.
  auto& bp = static_cast<btDbvtBroadphase&>(*s.physics.bullet().getBroadphase());
  ASSERT_EQ(bp.m_sets[1].m_leaves, n) << "all resting";
  // A balanced binary tree over 300 leaves needs about 10 levels. The bound of 20 leaves room for
  // an uneven build yet fails long before the tree turns into a list.
  EXPECT_LE(TreeDepth(bp.m_sets[1].m_root), 20);
  // Every 37th post is tried, from 0 to 296, which samples the whole row. Each top is at y = 1,
  // hence 4 m below the ray's start at y = 5.
  for (int i = 0; i < n; i += 37) {
    RaycastHit hit;
    ASSERT_TRUE(s.physics.Raycast({2.0f * i, 5, 0}, {0, -1, 0}, 10, &hit)) << i;
    EXPECT_NEAR(hit.collider->transform()->position().x, 2.0f * i, 1e-4f);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
  }
}

TEST(Physics, CastsSkipTriggersAndHonourMasks) {
  PhysicsScene s;
  // Along +Z the ray meets the trigger from 4 to 6, the layer 3 wall from 7.5 to 8.5 and the
  // default-layer wall from 9.5 to 10.5. Each distance below follows from these near faces.
  s.Box("Trigger", {0, 0, 5}, glm::vec3(2), 0, true);
  GameObject* wall = s.Box("Wall", {0, 0, 10}, {4, 4, 1});
  GameObject* ghostWall = s.Box("OtherLayer", {0, 0, 8}, {4, 4, 1});
  ghostWall->SetLayer(3);
  RaycastHit hit;
  // The mask clears bit 3 only, so the nearer wall is passed over and the one behind it is hit.
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, kAllLayers & ~(1u << 3)));
  EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit.collider, ghostWall->GetComponent<Collider>());
  // Asked for, the trigger is seen.
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit, kAllLayers, QueryTriggers::Collide));
  EXPECT_NEAR(hit.distance, 4, 1e-3);
  // The line ends at z = 6, short of the first solid wall at 7.5; the next one reaches z = 12 and
  // crosses both walls.
  EXPECT_FALSE(s.physics.Linecast({0, 0, 0}, {0, 0, 6})) << "a line through the trigger only is clear";
  EXPECT_TRUE(s.physics.Linecast({0, 0, 0}, {0, 0, 12}));
  // Both walls are reported, the trigger is not.
  EXPECT_EQ(s.physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100).size(), 2u);
  ASSERT_TRUE(s.physics.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 100, &hit, kAllLayers & ~(1u << 3)));
  EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
  // The distance is how far the sphere's centre travels: it stops one radius before the face, 9.5
  // - 0.5 = 9.
  EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
  // Degenerate input is a miss, not a crash.
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 0}, 100));
  EXPECT_FALSE(s.physics.SphereCast({0, 0, 0}, -1, {0, 0, 1}, 100));
}

TEST(Physics, CastHitsTheColliderOfACompoundBody) {
  PhysicsScene s;
  GameObject* car = s.world.CreateObject("Car");
  car->transform()->SetLocalPosition({0, 0, 10});
  // The Rigidbody sits on the parent and the colliders on its children. A hit must therefore name
  // the child's collider and the parent's body, not one object for both.
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  GameObject* body = s.world.CreateObject("Body", car->transform());
  body->AddComponent<BoxCollider>()->size = {2, 1, 4};
  GameObject* roof = s.world.CreateObject("Roof", car->transform());
  roof->transform()->SetLocalPosition({0, 2, 0});
  roof->AddComponent<SphereCollider>()->radius = 0.5f;
  RaycastHit hit;
  // At y = 2 only the roof sphere is in the way, since the body box ends at y = 0.5. The ray at y
  // = 0 passes under the sphere and meets the box.
  ASSERT_TRUE(s.physics.Raycast({0, 2, 0}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit.collider, roof->GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, rb);
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
  EXPECT_EQ(hit.collider, body->GetComponent<Collider>());
  // Nothing but the car is in the scene, so skipping its body, with both child colliders, leaves
  // no hit.
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, nullptr, kAllLayers, QueryTriggers::Ignore, rb))
      << "a caster's own body is skipped";
}

// Rays cast together see exactly what each would see alone: the same collider, distance and
// normal, with the same masks, trigger rule and skipped body; misses and degenerate rays stay misses.
TEST(Physics, RaysCastTogetherMatchRaysCastAlone) {
  PhysicsScene s;
  s.Box("Slab", {0, -1, 0}, {400, 2, 400});
  GameObject* tilted = s.Box("Tilted", {20, 0, 0}, {4, 1, 4});
  tilted->transform()->SetLocalEulerAngles({0, 0, 30});
  s.Box("Trigger", {0, 0.5f, 5}, glm::vec3(2), 0, true);
  s.Box("OtherLayer", {-6, 0.5f, 0}, glm::vec3(2))->SetLayer(3);
  GameObject* car = s.world.CreateObject("Car");
  car->transform()->SetLocalPosition({6, 1, 0});
  auto* rb = car->AddComponent<Rigidbody>();
  rb->useGravity = false;
  s.world.CreateObject("Body", car->transform())->AddComponent<BoxCollider>()->size = {2, 1, 4};
  s.Frames(1);
  using Ray = PhysicsWorld::Ray;
  const uint32_t noLayer3 = kAllLayers & ~(1u << 3);
  const Ray rays[] = {
      {{0, 3, 5}, {0, -1, 0}, 10},                                  // through the trigger onto the slab
      {{20, 3, 0}, {0, -2, 0}, 10},                                 // onto the tilted box, unnormalised
      {{-6, 3, 0}, {0, -1, 0}, 10},                                 // the other layer's box
      {{-6, 3, 0}, {0, -1, 0}, 10, noLayer3},                       // ... masked out: the slab
      {{6, 3, 0}, {0, -1, 0}, 10},                                  // the car's roof (unless skipped)
      {{6, 3, 1}, {0, -1, 0}, 1.0f},                                // short of the car
      {{100, 3, 100}, glm::normalize(glm::vec3(1, -1, 0)), 50},     // far from the rest, slanted
      {{0, 3, 0}, {0, 0, 0}, 10},                                   // no direction
      {{0, 3, 0}, {0, -1, 0}, 0},                                   // no length
  };
  const int n = int(std::size(rays));
  // The same rays run three times: triggers ignored, triggers seen, and the car's body skipped.
  struct Options {
    QueryTriggers triggers;
    const Rigidbody* ignore;
  } options[] = {{QueryTriggers::Ignore, nullptr}, {QueryTriggers::Collide, nullptr}, {QueryTriggers::Ignore, rb}};
  for (const Options& o : options) {
    std::vector<RaycastHit> together(n);
    // The results are written through a bool pointer, which std::vector<bool> cannot supply
    // because it packs its bits.
    std::unique_ptr<bool[]> grounded(new bool[n]);
    s.physics.RaycastNearby(rays, n, together.data(), grounded.get(), o.triggers, o.ignore);
    int hits = 0;
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(testing::Message() << "ray " << i << (o.ignore ? " skipping the car" : "")
                                      << (o.triggers == QueryTriggers::Collide ? " seeing triggers" : ""));
      RaycastHit alone;
      bool hit = s.physics.Raycast(rays[i].origin, rays[i].direction, rays[i].maxDistance, &alone, rays[i].layerMask,
                                   o.triggers, o.ignore);
      ASSERT_EQ(grounded[i], hit);
      hits += hit;
      // The hit records are compared only where both casts hit; for a miss, agreeing that it
      // missed is enough.
      if (!hit) continue;
      EXPECT_EQ(together[i].collider, alone.collider);
      EXPECT_EQ(together[i].rigidbody, alone.rigidbody);
      EXPECT_NEAR(together[i].distance, alone.distance, 1e-5f);
      EXPECT_NEAR(glm::distance(together[i].normal, alone.normal), 0, 1e-5f);
      EXPECT_NEAR(glm::distance(together[i].point, alone.point), 0, 1e-4f);
    }
    // Of nine rays, one stops at height 2 above the car's top at 1.5, one has no direction and one
    // no length, which leaves six. The number is the same for all three options: with the car
    // skipped, its ray goes on to the slab, 3 m down and well within 10.
    EXPECT_EQ(hits, 6) << "every ray long enough meets something";
  }
}

TEST(Physics, LayerMatrixStopsCollisions) {
  PhysicsScene s;
  s.Ground();
  // The pair is set as (0, 5) and read back below as (5, 0): the order of the two layers must not
  // matter.
  s.physics.IgnoreLayerCollision(0, 5);
  GameObject* ghost = s.Box("Ghost", {0, 2, 0}, glm::vec3(1), 1);
  // The layer is set after the collider and the body were added, so the filter has to follow a
  // later change.
  ghost->SetLayer(5);
  // The same box on the default layer shows that the ground still stops everything it should.
  GameObject* solid = s.Box("Solid", {3, 2, 0}, glm::vec3(1), 1);
  s.Seconds(1.5);
  EXPECT_LT(ghost->transform()->position().y, -1.0f) << "layer 5 falls through the ground";
  EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
  EXPECT_TRUE(s.physics.GetIgnoreLayerCollision(5, 0));
}

TEST(Physics, HingeHoldsADoorThatSwingsOnlyAboutItsAxis) {
  PhysicsScene s;
  // The door spans z = 0 to 1. The anchor, half a metre back from its centre, puts the hinge line
  // at x = 0, z = 0, so the centre can move only on a circle of radius 0.5 around it.
  GameObject* door = s.Box("Door", {0, 2, 0.5f}, {0.1f, 2, 1}, 20);
  auto* hinge = door->AddComponent<HingeJoint>();
  hinge->anchor = {0, 0, -0.5f};  // the door's edge
  hinge->axis = {0, 1, 0};
  hinge->useLimits = true;
  hinge->minAngle = -60;
  hinge->maxAngle = 60;
  s.Frames(1);
  // The push acts at the free edge, 1 m from the hinge and square to the door, so it turns the
  // door.
  door->GetComponent<Rigidbody>()->AddForceAtPosition({2000, 0, 0}, {0, 2, 1}, ForceMode::Impulse);
  s.Seconds(1);
  glm::vec3 p = door->transform()->position();
  EXPECT_NEAR(p.y, 2, 0.05f) << "gravity does not pull it off the hinge";
  EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 0.5f, 0.05f) << "the centre stays on its circle";
  // One degree of slack is allowed over the 60 degree limit, as the solver may overshoot it
  // slightly.
  EXPECT_LE(std::abs(hinge->angle()), 61.0f);
  EXPECT_GT(std::abs(hinge->angle()), 30.0f) << "it swung";
}

TEST(Physics, FixedJointBreaksAboveItsForce) {
  PhysicsScene s;
  GameObject* sign = s.Box("Sign", {0, 3, 0}, glm::vec3(1), 10);
  // No ground lies under the sign, so the joint alone holds it up. Its weight, about 100 N for 10
  // kg, is far below the 5000 that breaks the joint, while the later force is forty times that
  // limit.
  auto* j = sign->AddComponent<FixedJoint>();
  j->breakForce = 5000;
  s.Seconds(1);
  EXPECT_NEAR(sign->transform()->position().y, 3, 0.02f);
  EXPECT_FALSE(j->broken());
  sign->GetComponent<Rigidbody>()->AddForce({0, 0, 200000});
  s.Seconds(0.5);
  EXPECT_TRUE(j->broken());
  // Once the joint is broken the sign must also fall, not merely be flagged as broken.
  EXPECT_LT(sign->transform()->position().y, 2.5f);
}

TEST(Physics, SameInputsGiveBitIdenticalPositions) {
  // Each run builds its own scene, so state that leaks from one world to the next would show as a
  // difference between the two hashes.
  auto run = [] {
    PhysicsScene s;
    s.Ground();
    std::vector<GameObject*> boxes;
    // The boxes start 1.1 m apart in height and shifted sideways by 0, 0.3 or 0.6 m, with masses
    // from 5 to 16, so the pile is uneven and the result depends on many contacts.
    for (int i = 0; i < 12; ++i)
      boxes.push_back(s.Box("B", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)}, glm::vec3(1), 5 + i));
    boxes[0]->GetComponent<Rigidbody>()->canSleep = false;
    // The run covers about 167 simulated seconds, with a kick every 500 steps, 20 in all, so tiny
    // differences have time to grow.
    for (int step = 0; step < 10000; ++step) {
      if (step % 500 == 0) boxes[0]->GetComponent<Rigidbody>()->AddForce({300, 0, 120}, ForceMode::Impulse);
      s.Frames(1);
    }
    // The hash folds in the raw bytes of each position and rotation, in a fixed order. One
    // differing bit changes the input, which a comparison with a tolerance would let pass.
    uint64_t h = 1469598103934665603ull;
    for (auto* b : boxes) {
      glm::vec3 p = b->transform()->position();
      glm::quat q = b->transform()->rotation();
      float v[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
      unsigned char bytes[sizeof v];
      std::memcpy(bytes, v, sizeof v);
      for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    }
    return h;
  };
  uint64_t a = run();
  EXPECT_EQ(a, run());
  // Pinned: a change of this value is a change of the simulation; update it only on purpose.
  EXPECT_EQ(a, 1814961877698355199ull);
}

}  // namespace
}  // namespace tv
