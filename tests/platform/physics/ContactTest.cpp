// Trigger and collision hooks: exact counts, order, relative velocity, changes made by hooks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsScene.h"

namespace tv {
namespace {

using test::PhysicsScene;

struct Listener : Component {
  std::vector<std::string>* log = nullptr;
  int enters = 0, stays = 0, exits = 0, hits = 0, unhits = 0;
  float impactSpeed = 0;
  bool destroyOtherOnEnter = false;
  void Note(const char* what, const Component& other) {
    if (log) log->push_back(gameObject()->name() + ":" + what + ":" + other.gameObject()->name());
  }
  void OnTriggerEnter(Collider& o) override {
    ++enters;
    Note("enter", o);
    if (destroyOtherOnEnter) world().Destroy(o.gameObject());
  }
  void OnTriggerStay(Collider& o) override { ++stays; }
  void OnTriggerExit(Collider& o) override {
    ++exits;
    Note("exit", o);
  }
  void OnCollisionEnter(const Collision& c) override {
    ++hits;
    impactSpeed = std::max(impactSpeed, glm::length(c.relativeVelocity));
    EXPECT_FALSE(c.contacts.empty());
    EXPECT_EQ(c.gameObject, c.collider->gameObject());
  }
  void OnCollisionExit(const Collision& c) override { ++unhits; }
};

// A body sliding through a trigger on a frictionless floor.
struct Crossing : PhysicsScene {
  GameObject* gate;
  GameObject* car;
  Listener* gateHooks;
  Listener* carHooks;
  Crossing() {
    Ground(0);
    gate = Box("Gate", {0, 1, 10}, glm::vec3(4), 0, true);
    car = Box("Car", {0, 0.5f, 0}, {1.8f, 0.8f, 4.2f}, 1200);
    car->GetComponent<BoxCollider>()->material.friction = 0;
    gateHooks = gate->AddComponent<Listener>();
    carHooks = car->AddComponent<Listener>();
    Frames(1);
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 12});
  }
};

TEST(Contacts, TriggerCrossedOnceReportsOneEnterAndOneExitOnBothSides) {
  Crossing s;
  s.Seconds(3);
  ASSERT_GT(s.car->transform()->position().z, 25) << "the body went through (a trigger never blocks)";
  EXPECT_EQ(s.gateHooks->enters, 1);
  EXPECT_EQ(s.gateHooks->exits, 1);
  EXPECT_EQ(s.carHooks->enters, 1);
  EXPECT_EQ(s.carHooks->exits, 1);
  // Inside for about (4 + 4.2) m at 12 m/s: ~41 steps at 60 Hz, stays between enter and exit.
  EXPECT_GT(s.gateHooks->stays, 35);
  EXPECT_LT(s.gateHooks->stays, 45);
  EXPECT_EQ(s.gateHooks->hits, 0) << "a trigger makes no collision";
}

TEST(Contacts, EnterComesFromTheFirstOverlappingPose) {
  Crossing s;
  // Contacts are found on the pose a step starts from and reported after it.
  float before = 0, front = 0;
  for (int step = 0; step < 200 && s.gateHooks->enters == 0; ++step) {
    before = front;
    front = s.car->transform()->position().z + 2.1f;
    s.Frames(1);
  }
  ASSERT_EQ(s.gateHooks->enters, 1);
  EXPECT_GE(front, 8.0f) << "the pose the step started from overlapped the gate (near face z = 8)";
  EXPECT_LT(before, 8.0f) << "the pose before did not: not an AABB overlap a step early";
}

TEST(Contacts, AParkedBodyMovedWokenAndDestroyedBeforeTheStepIsForgotten) {
  PhysicsScene s;
  s.Ground();
  GameObject* box = s.Box("Box", {0, 0.5f, 0}, glm::vec3(1), 10);
  GameObject* other = s.Box("Other", {5, 0.5f, 0}, glm::vec3(1), 10);
  s.Seconds(4);
  ASSERT_EQ(s.physics.parkedCount(), 2);
  box->transform()->SetPosition({0, 3, 0});  // its move report waits for the next step
  box->GetComponent<Rigidbody>()->WakeUp();
  s.world.DestroyImmediate(box);
  other->transform()->SetPosition({5, 3, 0});
  s.Seconds(2);
  EXPECT_EQ(s.world.Find("Box"), nullptr);
  EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.02f) << "the other's report still arrived";
}

// A body standing still in a trigger is answered from the last test; any move of either side,
// by a hair, must be tested again.
TEST(Contacts, StandingInATriggerStaysUntilEitherSideMoves) {
  PhysicsScene s;
  GameObject* zone = s.Box("Zone", {0, 1, 0}, glm::vec3(4), 0, true);
  GameObject* car = s.Box("Car", {0, 1, 0}, {1.8f, 0.8f, 4.2f}, 1200);
  car->GetComponent<Rigidbody>()->isKinematic = true;
  auto* hooks = zone->AddComponent<Listener>();
  s.Frames(60);
  EXPECT_EQ(hooks->enters, 1);
  EXPECT_EQ(hooks->stays, 59) << "every step after the enter";
  // The zone's far face is at z = 2 and the car's near face 2.1 behind its centre.
  car->transform()->SetPosition({0, 1, 4.0999f});
  s.Frames(1);
  EXPECT_EQ(hooks->exits, 0) << "still 0.1 mm inside";
  car->transform()->SetPosition({0, 1, 4.1001f});
  s.Frames(1);
  EXPECT_EQ(hooks->exits, 1) << "moved out";
  s.Frames(30);
  EXPECT_EQ(hooks->exits, 1);
  EXPECT_EQ(hooks->enters, 1) << "out, still";
  zone->transform()->SetPosition({0, 1, 2});  // the zone comes to the car
  s.Frames(1);
  EXPECT_EQ(hooks->enters, 2);
}

TEST(Contacts, HooksMayDestroyWithoutBreakingTheStep) {
  PhysicsScene s;
  s.Ground(0);
  GameObject* gate = s.Box("Gate", {0, 1, 3}, glm::vec3(4), 0, true);
  auto* hooks = gate->AddComponent<Listener>();
  hooks->destroyOtherOnEnter = true;
  std::vector<GameObject*> cars;
  for (int i = 0; i < 3; ++i) {
    cars.push_back(s.Box("Car", {float(i) * 0.5f - 0.5f, 0.5f, 0}, glm::vec3(0.4f), 10));
  }
  s.Frames(1);
  for (auto* c : cars) c->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
  s.Seconds(1);
  EXPECT_EQ(hooks->enters, 3);
  EXPECT_EQ(hooks->exits, 0) << "a destroyed collider leaves without an exit";
  EXPECT_EQ(s.world.Find("Car"), nullptr);
}

TEST(Contacts, ExitsComeBeforeEntersWithinAStep) {
  PhysicsScene s;
  s.Ground(0);
  std::vector<std::string> log;
  // Two gates that share a face: leaving one and entering the next happen in the same step.
  GameObject* g1 = s.Box("G1", {0, 1, 0}, {4, 4, 2}, 0, true);
  GameObject* g2 = s.Box("G2", {0, 1, 2.1f}, {4, 4, 2}, 0, true);  // 0.1 m gap: the ball's size
  g1->AddComponent<Listener>()->log = &log;
  g2->AddComponent<Listener>()->log = &log;
  GameObject* ball = s.Box("Ball", {0, 0.5f, 0.02f}, glm::vec3(0.1f), 1);
  ball->GetComponent<BoxCollider>()->material.friction = 0;
  s.Frames(1);
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 3});
  s.Seconds(2);
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[0], "G1:enter:Ball");
  EXPECT_EQ(log[1], "G1:exit:Ball");
  EXPECT_EQ(log[2], "G2:enter:Ball");
}

TEST(Contacts, CollisionReportsImpactSpeedThenExit) {
  PhysicsScene s;
  s.Ground();
  GameObject* ground = s.world.Find("Ground");
  auto* groundHooks = ground->AddComponent<Listener>();
  // Dropped from 5 m: about sqrt(2 g h) = 9.9 m/s at impact.
  GameObject* ball = s.world.CreateObject("Ball");
  ball->transform()->SetLocalPosition({0, 5.5f, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  ball->AddComponent<Rigidbody>()->mass = 2;
  auto* ballHooks = ball->AddComponent<Listener>();
  s.Seconds(2);
  EXPECT_EQ(ballHooks->hits, 1);
  EXPECT_EQ(groundHooks->hits, 1);
  EXPECT_NEAR(ballHooks->impactSpeed, 9.9f, 0.6f);
  EXPECT_EQ(ballHooks->unhits, 0);
  ball->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
  s.Seconds(0.5);
  EXPECT_EQ(ballHooks->unhits, 1);
}

// Sleepers: their contacts are not re-read while they sleep, nor their bounds recomputed.
TEST(Contacts, SleepersKeepTheirContactsAndAreStillStruck) {
  PhysicsScene s;
  s.Ground();
  GameObject* sleeper = s.Box("Sleeper", {0, 0.5f, 0}, glm::vec3(1), 10);
  auto* hooks = sleeper->AddComponent<Listener>();
  s.Seconds(4);
  auto* rb = sleeper->GetComponent<Rigidbody>();
  ASSERT_TRUE(rb->IsSleeping());
  EXPECT_EQ(hooks->hits, 1) << "it landed once";
  s.Seconds(2);
  EXPECT_EQ(hooks->unhits, 0) << "asleep on the ground it stays in contact";
  EXPECT_EQ(hooks->hits, 1);
  // A box thrown at it strikes it, wakes it and pushes it.
  GameObject* thrown = s.Box("Thrown", {-4, 0.5f, 0}, glm::vec3(1), 10);
  thrown->GetComponent<Rigidbody>()->canSleep = false;
  s.Frames(1);
  thrown->GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
  s.Seconds(1);
  EXPECT_EQ(hooks->hits, 2);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(sleeper->transform()->position().x, 0.5f);
  // Lifted off the ground while awake, it leaves the ground's contact exactly once.
  rb->SetVelocity({0, 6, 0});
  s.Seconds(0.3);
  EXPECT_EQ(hooks->unhits, 2) << "off the thrown box and off the ground";
}

// Sleepers with nothing awake near them are parked out of the per-step work; every way of
// reaching one (a cast, a push, a teleport, a body that comes close) must still find it.
TEST(Contacts, ParkedSleepersAreStillFoundMovedAndStruck) {
  PhysicsScene s;
  s.Ground();
  GameObject* box[3];
  Listener* hooks[3];
  for (int i = 0; i < 3; ++i) {
    box[i] = s.Box("Box", {6.0f * i, 0.5f, 0}, glm::vec3(1), 10);
    hooks[i] = box[i]->AddComponent<Listener>();
  }
  s.Seconds(4);
  ASSERT_EQ(s.physics.parkedCount(), 3);
  RaycastHit hit;
  ASSERT_TRUE(s.physics.Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit)) << "a cast still hits a parked box";
  EXPECT_EQ(hit.collider->gameObject(), box[0]);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

  box[1]->GetComponent<Rigidbody>()->AddForce({0, 60, 0}, ForceMode::Impulse);  // a push wakes it
  box[2]->transform()->SetPosition({12, 3, 0});                                 // a teleport too
  s.Frames(1);
  EXPECT_EQ(s.physics.parkedCount(), 1);
  s.Seconds(0.3);
  EXPECT_GT(box[1]->transform()->position().y, 1.0f) << "the pushed box rose";
  EXPECT_EQ(hooks[1]->unhits, 1) << "and left the ground once";
  s.Seconds(4);
  EXPECT_NEAR(box[2]->transform()->position().y, 0.5f, 0.01f) << "the teleported box fell back";
  EXPECT_EQ(hooks[2]->hits, 2);
  EXPECT_EQ(hooks[0]->unhits, 0) << "parking never broke a resting contact";
  EXPECT_EQ(hooks[0]->hits, 1);
  EXPECT_EQ(s.physics.parkedCount(), 3);

  // A kinematic pusher sweeping through the row reaches each box while it is parked.
  GameObject* pusher = s.Box("Pusher", {-3, 0.5f, 0}, {1, 1, 3}, 100);
  pusher->GetComponent<Rigidbody>()->isKinematic = true;
  for (int f = 0; f < 240; ++f) {
    glm::vec3 p = pusher->transform()->position();
    pusher->transform()->SetPosition(p + glm::vec3(0.1f, 0, 0));
    s.Frames(1);
  }
  for (int i = 0; i < 3; ++i) EXPECT_GT(box[i]->transform()->position().x, 6.0f * i + 0.5f) << "box " << i << " pushed";
}

// A parked body is out of the per-step walk: a parent that moves it, a changed setting, or a
// move after its own trigger went must still bring it back.
TEST(Contacts, ParkedSleepersHearOfParentsSettingsAndMoves) {
  struct Case {
    const char* name;
    float startY;
    std::function<void(PhysicsScene&, GameObject* box, GameObject* holder)> act;
    float restY;      // where it ends, 3 s later
    bool staysAwake;  // it must not be asleep then
  };
  const Case cases[] = {
      {"parent lifted", 0.5f, [](PhysicsScene&, GameObject*, GameObject* h) { h->transform()->SetPosition({0, 3, 0}); },
       0.5f, false},
      {"may no longer sleep", 0.5f,
       [](PhysicsScene&, GameObject* b, GameObject*) { b->GetComponent<Rigidbody>()->canSleep = false; }, 0.5f, true},
      {"gravity switched on", 3.5f,
       [](PhysicsScene&, GameObject* b, GameObject*) { b->GetComponent<Rigidbody>()->useGravity = true; }, 0.5f, false},
      {"own trigger gone, then lifted", 0.5f,
       [](PhysicsScene& s, GameObject* b, GameObject*) {
         s.world.Destroy(b->GetComponents<BoxCollider>().back());
         s.Frames(1);
         b->transform()->SetPosition({0, 3, 0});
       },
       0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    s.Ground();
    GameObject* holder = s.world.CreateObject("Holder");
    GameObject* box = s.Box("Box", {0, c.startY, 0}, glm::vec3(1), 10);
    box->transform()->SetParent(holder->transform());
    box->GetComponent<Rigidbody>()->useGravity = c.startY < 1;
    // A trigger of its own shares the transform's move reports with it.
    auto* sensor = box->AddComponent<BoxCollider>();
    sensor->size = glm::vec3(2);
    sensor->isTrigger = true;
    s.Seconds(4);
    ASSERT_EQ(s.physics.parkedCount(), 1);
    c.act(s, box, holder);
    s.Seconds(3);
    EXPECT_NEAR(box->transform()->position().y, c.restY, 0.02f);
    if (c.staysAwake) {
      EXPECT_FALSE(box->GetComponent<Rigidbody>()->IsSleeping());
    }
  }
}

}  // namespace
}  // namespace tv
