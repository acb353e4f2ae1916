// Traffic on a road grid: cars keep to their lanes through the junctions, wait at red signals,
// keep their distance to a car standing ahead; walkers pace their sidewalk loops.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Camera.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/Walker.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/vehicle.h"

namespace tv::test {
namespace {

struct Grid : ::testing::Test, PhysicsScene {
  RoadNetwork* net = nullptr;
  static constexpr float kBlock = 90;
  Grid() {
    engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    GameObject* g = Box("Ground", {90, -1, 90}, {600, 2, 600});
    (void)g;
    net = world.CreateObject("RoadNetwork")->AddComponent<RoadNetwork>();
    // 3 x 3 junctions.
    for (int z = 0; z < 3; ++z)
      for (int x = 0; x < 3; ++x) net->AddNode({x * kBlock, 0, z * kBlock});
    for (int z = 0; z < 3; ++z)
      for (int x = 0; x < 3; ++x) {
        int i = z * 3 + x;
        if (x < 2) net->AddRoad(i, i + 1);
        if (z < 2) net->AddRoad(i, i + 3);
      }
  }
  // Distance from the nearest right-hand lane of any road, at car height ignored.
  float OffLane(glm::vec3 p) {
    float best = 1e9f;
    for (size_t k = 0; k < net->edgeFrom.size(); ++k)
      for (auto [a, b] : {std::pair{net->edgeFrom[k], net->edgeTo[k]}, std::pair{net->edgeTo[k], net->edgeFrom[k]}}) {
        glm::vec3 s = net->LanePoint(a, b, 0), e = net->LanePoint(a, b, 1);
        glm::vec2 P(p.x, p.z), S(s.x, s.z), E(e.x, e.z);
        float t = glm::clamp(glm::dot(P - S, E - S) / glm::dot(E - S, E - S), 0.0f, 1.0f);
        best = std::min(best, glm::distance(P, S + t * (E - S)));
      }
    return best;
  }
  GameObject* Car(int from, int to, float t, float kmh = 45) {
    VehicleBlueprint bp;
    bp.visuals = false;
    glm::vec3 d = net->LaneDirection(from, to);
    GameObject* c = BuildVehicle(world, bp, net->LanePoint(from, to, t) + glm::vec3(0, 0.7f, 0),
                                 glm::quatLookAt(-d, glm::vec3(0, 1, 0)));
    auto* tc = c->AddComponent<TrafficCar>();
    tc->fromNode = from;
    tc->toNode = to;
    tc->cruiseKmh = kmh;
    return c;
  }
};

TEST_F(Grid, CarsDriveTheirLanesThroughJunctions) {
  GameRandom::Seed(11);
  // Signals on: crossing traffic takes turns at the junctions.
  auto* spawner = world.CreateObject("TransficSpawner")->AddComponent<TrafficSpawner>();
  spawner->count = 6;
  spawner->visuals = false;
  Frames(2);
  ASSERT_EQ(spawner->spawned, 6);
  std::vector<TrafficCar*> cars = world.FindObjectsOfType<TrafficCar>();
  std::vector<glm::vec3> start;
  for (auto* c : cars) start.push_back(c->transform()->position());
  float worst = 0;
  std::vector<int> junctionsPassed(cars.size(), 0), lastFrom(cars.size());
  for (size_t i = 0; i < cars.size(); ++i) lastFrom[i] = cars[i]->fromNode;
  for (int s = 0; s < 40 * 10; ++s) {
    Frames(6);  // a tenth of a second
    for (size_t i = 0; i < cars.size(); ++i) {
      glm::vec3 p = cars[i]->transform()->position();
      bool nearJunction = false;
      for (auto& n : net->nodes) nearJunction |= glm::distance(glm::vec2(p.x, p.z), glm::vec2(n.x, n.z)) < 16;
      if (!nearJunction) worst = std::max(worst, OffLane(p));
      if (cars[i]->fromNode != lastFrom[i]) ++junctionsPassed[i], lastFrom[i] = cars[i]->fromNode;
    }
  }
  EXPECT_LT(worst, 1.5f) << "the worst a car strayed from a lane between junctions, m";
  for (size_t i = 0; i < cars.size(); ++i) {
    EXPECT_GE(junctionsPassed[i], 2) << "car " << i;
    EXPECT_GT(cars[i]->transform()->up().y, 0.9f) << "car " << i << " upright";
  }
}

TEST_F(Grid, ACarWaitsAtARedSignalAndGoesOnGreen) {
  // Node 4 is the centre junction; a car coming along X from node 3. Phase 0 greens X roads:
  // offset the clock so X is red for the first 9 s.
  net->signalOffsetPerNode = 0;
  net->greenSeconds = 9;
  Seconds(9.5);  // phase 1 (Z green, X red) runs from 9 s to 18 s
  GameObject* w = Car(3, 4, 0.25f);  // heading +X towards the centre, 67 m to go
  auto* waiting = w->GetComponent<TrafficCar>();
  Seconds(7);
  EXPECT_TRUE(waiting->waitingAtSignal);
  float x = w->transform()->position().x;
  EXPECT_LT(x, kBlock - waiting->stopLine + 3) << "stopped before the stop line";
  EXPECT_GT(x, kBlock - waiting->stopLine - 8) << "and close to it";
  glm::vec3 stopped = w->transform()->position();
  // Z goes red at 18 s and X green at 20 s: the cars still crossing on Z's green clear it first.
  Seconds(3);
  EXPECT_TRUE(waiting->waitingAtSignal) << "every road red while the junction clears";
  EXPECT_LT(w->transform()->position().x, kBlock - waiting->stopLine + 3) << "still behind the line";
  Seconds(6);
  EXPECT_FALSE(waiting->waitingAtSignal);
  EXPECT_GT(glm::distance(w->transform()->position(), stopped), 15) << "through the junction";
  EXPECT_NE(waiting->fromNode, 3) << "onto the next road";
}

// Near the player's car (or with none) the forward cast runs every step; far from it every other
// step: either way the follower closes up and stops short.
TEST_F(Grid, ACarKeepsItsDistanceToACarStandingAhead) {
  net->signals = false;
  auto* vsm = world.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
  VehicleBlueprint bp;
  bp.visuals = false;
  GameObject* player = BuildVehicle(world, bp, {-150, 0.8f, -150});
  for (bool far : {false, true}) {
    SCOPED_TRACE(far ? "far from the player" : "no player");
    vsm->activePlayerVehicle = far ? player->GetComponent<VehicleController>() : nullptr;
    GameObject* standing = Car(0, 1, 0.6f);
    standing->GetComponent<TrafficCar>()->cruiseKmh = 0;
    GameObject* follower = Car(0, 1, 0.1f, 50);
    ASSERT_GT(glm::distance(player->transform()->position(), follower->transform()->position()),
              follower->GetComponent<TrafficCar>()->fullRateWithinMetres);
    Seconds(12);
    float gap = glm::distance(standing->transform()->position(), follower->transform()->position());
    EXPECT_GT(gap, 5.0f) << "no crash into it";
    EXPECT_LT(gap, 12.0f) << "closed up behind it";
    EXPECT_LT(follower->GetComponent<VehicleController>()->speed, 3.0f);
    EXPECT_TRUE(follower->GetComponent<TrafficCar>()->blockedAhead);
    world.DestroyImmediate(standing);
    world.DestroyImmediate(follower);
  }
}

TEST(Sidewalks, WalkersPaceTheirLoopBothWays) {
  GameRandom::Seed(3);
  PhysicsScene s;
  auto* walks = s.world.CreateObject("Sidewalks")->AddComponent<Sidewalks>();
  walks->AddLoop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
  EXPECT_FLOAT_EQ(walks->LoopLength(0), 40);
  EXPECT_EQ(walks->PointAt(0, 15), glm::vec3(10, 0, 5));
  EXPECT_EQ(walks->PointAt(0, -5), glm::vec3(0, 0, 5)) << "wraps backwards";
  GameObject* t = s.world.CreateObject("Walker");
  t->SetActive(false);
  t->AddComponent<Walker>();
  auto* spawner = s.world.CreateObject("PadestriansParent")->AddComponent<PedestrianSpawner>();
  spawner->templates.emplace_back(t);
  spawner->count = 4;
  s.Frames(1);
  ASSERT_EQ(spawner->spawned, 4);
  auto walkers = s.world.FindObjectsOfType<Walker>();
  ASSERT_EQ(walkers.size(), 4u);
  std::vector<glm::vec3> before;
  for (auto* w : walkers) before.push_back(w->transform()->position());
  s.Seconds(2);
  for (size_t i = 0; i < walkers.size(); ++i) {
    glm::vec3 p = walkers[i]->transform()->position();
    EXPECT_NEAR(std::min({p.x, 10 - p.x, p.z, 10 - p.z}), 0, 1e-3) << "on the loop";
    EXPECT_GT(glm::distance(p, before[i]), 1.5f) << "walked on";
    before[i] = p;
  }
  // Which side of the square a point walks on: a step that turns a corner is not straight, so the
  // facing is checked only on steps along one side.
  auto side = [](glm::vec3 p) {
    float d[] = {p.x, 10 - p.x, p.z, 10 - p.z};
    return int(std::min_element(d, d + 4) - d);
  };
  s.Frames(3);
  for (size_t i = 0; i < walkers.size(); ++i) {
    glm::vec3 step = walkers[i]->transform()->position() - before[i];
    if (glm::length(step) > 1e-4f && side(before[i]) == side(walkers[i]->transform()->position())) {
      EXPECT_NEAR(glm::dot(walkers[i]->transform()->forward(), glm::normalize(step)), 1, 0.05) << "facing the way it walks";
    }
  }
}

// Cars start clear of the player's spawn point, however many the lanes hold.
TEST_F(Grid, SpawnedCarsKeepClearOfTheSpawnPoint) {
  GameRandom::Seed(5);
  GameObject* spawn = world.CreateObject("PlayerSpawnPoint");
  glm::vec3 at = net->LanePoint(0, 1, 0.5f);
  spawn->transform()->SetPosition(at);
  auto* spawner = world.CreateObject("TransficSpawner")->AddComponent<TrafficSpawner>();
  spawner->count = 20;
  spawner->visuals = false;
  spawner->keepClearOf.emplace_back(spawn->transform());
  spawner->keepClearRadius = 25;
  Frames(1);
  EXPECT_EQ(spawner->spawned, 20);
  float nearest = 1e9f;
  for (auto* c : world.FindObjectsOfType<TrafficCar>()) {
    glm::vec3 p = c->transform()->position();
    nearest = std::min(nearest, glm::distance(glm::vec2(p.x, p.z), glm::vec2(at.x, at.z)));
  }
  EXPECT_GE(nearest, 25);
}

// As many cars as asked while the lanes hold them: spaced along their own lane (the oncoming lane
// beside a car is no obstacle), closer down to 7 m when the spacing leaves too little room, and a
// warning naming the shortfall past that.
TEST_F(Grid, TheSpawnerFillsTheLanesAsAsked) {
  // 24 lanes with 57 m clear of the junctions each: 5 cars at 14 m, 9 at 7 m.
  struct Case {
    int count;
    int spawned;
    float minGap;
    bool warns;
  };
  const Case cases[] = {{100, 100, 14, false}, {120, 120, 14, false}, {200, 200, 7, false}, {300, 216, 7, true}};
  for (const Case& c : cases) {
    GameRandom::Seed(3);
    GameObject* holder = world.CreateObject("TransficSpawner");
    auto* spawner = holder->AddComponent<TrafficSpawner>();
    spawner->count = c.count;
    spawner->visuals = false;
    spawner->Spawn();
    EXPECT_EQ(spawner->spawned, c.spawned) << c.count << " asked";
    EXPECT_EQ(engine.log().Contains("TrafficSpawner: the lanes hold 216 cars 7 m apart; 300 asked"), c.warns) << c.count;
    std::vector<TrafficCar*> cars = holder->GetComponentsInChildren<TrafficCar>();
    ASSERT_EQ(int(cars.size()), c.spawned);
    float nearest = 1e9f, worstOffLane = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
      glm::vec3 p = cars[i]->transform()->position();
      worstOffLane = std::max(worstOffLane, OffLane(p));
      for (size_t j = i + 1; j < cars.size(); ++j)
        if (cars[i]->fromNode == cars[j]->fromNode && cars[i]->toNode == cars[j]->toNode)
          nearest = std::min(nearest, glm::distance(p, cars[j]->transform()->position()));
    }
    EXPECT_GE(nearest, c.minGap - 0.01f) << c.count << " asked";
    EXPECT_LT(worstOffLane, 0.1f);
    world.DestroyImmediate(holder);
  }
}

// Junctions are numbered z * 3 + x, 90 m apart.
TEST_F(Grid, ARouteFollowsTheRoadsTheShortestWay) {
  struct Case {
    glm::vec3 from, to;
    std::vector<int> route;
  };
  for (const Case& c : {
           Case{{40, 0, 2}, {60, 0, -2}, {}},            // the same road: straight there
           Case{{2, 0, 20}, {70, 0, 92}, {3}},           // round the corner of a block
           Case{{2, 0, 70}, {88, 0, 30}, {3, 4}},        // the shorter way round, not the nearer junction
           Case{{88, 0, 5}, {135, 0, 178}, {4, 7}},      // starting on a road across the grid
           Case{{10, 0, 0}, {100, 0, 178}, {1, 4, 7}},   // the goal's road entered from its nearer end
       }) {
    SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.z << " -> " << c.to.x << "," << c.to.z);
    EXPECT_EQ(net->Route(c.from, c.to), c.route);
  }
  // Heading away from junction 1, turning round towards it costs 80 m: the way ahead by 0 and 3
  // is 60 m longer than back by 1 and 4, but 20 m shorter than back with the turn.
  EXPECT_EQ(net->Route({40, 0, 2}, {80, 0, 88}), (std::vector<int>{1, 4}));
  EXPECT_EQ(net->Route({40, 0, 2}, {80, 0, 88}, {-1, 0, 0}, 80), (std::vector<int>{0, 3}));
  EXPECT_EQ(net->Route({40, 0, 2}, {80, 0, 88}, {1, 0, 0}, 80), (std::vector<int>{1, 4}));
}

// Junction 4 at (90, 90), no signals: a car from 1 turns left to 3 while one from 7 comes
// straight on to 1. The turning car waits for it and then turns; they never touch.
TEST_F(Grid, ACarTurningLeftGivesWayToOncomingTraffic) {
  net->signals = false;
  // Started so that, not giving way, the turning car meets the other one broadside.
  GameObject* left = Car(1, 4, 0.55f);
  GameObject* straight = Car(7, 4, 0.4f);
  left->GetComponent<TrafficCar>()->PlanNext(3);
  straight->GetComponent<TrafficCar>()->PlanNext(1);
  auto* turner = left->GetComponent<TrafficCar>();
  float closest = 1e9f;
  bool gaveWay = false;
  for (int i = 0; i < 20 * 60; ++i) {
    Frames(1);
    closest = std::min(closest, glm::distance(left->transform()->position(), straight->transform()->position()));
    gaveWay |= turner->givingWay;
  }
  EXPECT_TRUE(gaveWay);
  EXPECT_GT(closest, 3.5f) << "the cars met in the junction (lanes are 4 m apart)";
  EXPECT_TRUE(turner->fromNode == 4 && turner->toNode == 3) << "turned left";
  EXPECT_LT(left->transform()->position().x, 75) << "and drove on";
}

// Junction 4 at (90, 90) with the city's lanes: a car from 5 turns left to 1 on green while one
// from 1 waits at red on the road it turns into. The turn swings past the waiting car's front
// bumper, so the stop line must leave room for it (in the city a turning car once shoved the
// waiting one).
TEST_F(Grid, ACarTurningLeftClearsOneWaitingAtRedInTheRoadItEnters) {
  net->laneOffset = 3;
  net->signalOffsetPerNode = 0;  // roads along X are green for the first 9 s
  GameObject* waiting = Car(1, 4, 0.7f);
  GameObject* turning = Car(5, 4, 0.6f);
  turning->GetComponent<TrafficCar>()->PlanNext(1);
  float closest = 1e9f;
  for (int i = 0; i < 8 * 60; ++i) {
    Frames(1);
    closest = std::min(closest, glm::distance(waiting->transform()->position(), turning->transform()->position()));
  }
  EXPECT_TRUE(waiting->GetComponent<TrafficCar>()->waitingAtSignal);
  EXPECT_EQ(turning->GetComponent<TrafficCar>()->fromNode, 4) << "turned through the junction";
  EXPECT_GT(closest, 3.5f) << "passed within a hand's width of the waiting car";
}

// Through junction 4 at (90, 90) with the city's road (12 m wide, lanes 3 m off the centre line):
// whichever way the car goes on, no corner of its body crosses a kerb, and on the road it enters
// it is in its own lane, not the oncoming one. Cutting across to the next lane did both.
TEST_F(Grid, TurnsFollowTheirLanesArcs) {
  net->signals = false;
  net->laneOffset = 3;
  const glm::vec2 centre(90, 90);
  constexpr float kHalfRoad = 6, kHalfWidth = 0.9f, kHalfLength = 2.2f;
  struct Case {
    const char* name;
    int next;
  };
  for (Case c : {Case{"left", 3}, Case{"right", 5}, Case{"straight on", 7}}) {
    SCOPED_TRACE(c.name);
    GameObject* o = Car(1, 4, 0.5f);
    auto* tc = o->GetComponent<TrafficCar>();
    tc->PlanNext(c.next);
    glm::vec2 out = glm::vec2(net->nodes[c.next].x, net->nodes[c.next].z) - centre;
    out = glm::normalize(out);
    glm::vec2 outRight(out.y, -out.x);
    float worstKerb = 0, worstLane = 0;
    bool through = false;
    for (int i = 0; i < 14 * 60 && !through; ++i) {
      Frames(1);
      Transform* t = o->transform();
      glm::vec3 f = t->forward(), r = t->right();
      for (float sf : {-1.0f, 1.0f})
        for (float sr : {-1.0f, 1.0f}) {
          glm::vec3 corner = t->position() + f * (sf * kHalfLength) + r * (sr * kHalfWidth);
          glm::vec2 q = glm::abs(glm::vec2(corner.x, corner.z) - centre);
          if (q.x > kHalfRoad && q.y > kHalfRoad) worstKerb = std::max(worstKerb, std::min(q.x, q.y) - kHalfRoad);
        }
      glm::vec2 p = glm::vec2(t->position().x, t->position().z) - centre;
      // Out of the junction on the road it turned into: its offset from that road's centre line.
      if (glm::dot(p, out) > kHalfRoad + kHalfLength) worstLane = std::max(worstLane, std::abs(glm::dot(p, outRight) - 3));
      through = glm::dot(p, out) > 30;
    }
    EXPECT_TRUE(through) << "drove on into the road to " << c.next;
    EXPECT_EQ(tc->fromNode, 4);
    EXPECT_LT(worstKerb, 0.01f) << "m a corner of the car went over the kerb";
    EXPECT_LT(worstLane, 1.0f) << "m off its lane on the road it entered";
    world.DestroyImmediate(o);
  }
}

// The gap on the ground between two cars' bodies (1.8 m by 4.4 m boxes); negative: they overlap.
float BodyGap(Transform* a, Transform* b) {
  auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
  auto inside = [&](Transform* t, glm::vec2 q) {  // distance outside t's box (negative: in it)
    glm::vec2 d = q - flat(t->position()), f = glm::normalize(flat(t->forward())), r(f.y, -f.x);
    glm::vec2 o = glm::abs(glm::vec2(glm::dot(d, r), glm::dot(d, f))) - glm::vec2(0.9f, 2.2f);
    return glm::length(glm::max(o, glm::vec2(0))) + std::min(std::max(o.x, o.y), 0.0f);
  };
  float gap = 1e9f;
  for (auto [s, t] : {std::pair{a, b}, std::pair{b, a}}) {
    glm::vec2 f = glm::normalize(flat(s->forward())), r(f.y, -f.x), c = flat(s->position());
    for (int i = 0; i <= 20; ++i)
      for (float side : {-1.0f, 1.0f}) {
        float u = -1 + i / 10.0f;
        gap = std::min({gap, inside(t, c + f * (2.2f * u) + r * (0.9f * side)), inside(t, c + r * (0.9f * u) + f * (2.2f * side))});
      }
  }
  return gap;
}

// Two cars turning left from opposite sides at once (neither gives way to the other) pass each
// other in the junction with room between.
TEST_F(Grid, OppositeLeftTurnsPassClear) {
  net->signals = false;
  net->laneOffset = 3;
  GameObject* north = Car(1, 4, 0.6f);
  GameObject* south = Car(7, 4, 0.6f);
  north->GetComponent<TrafficCar>()->PlanNext(3);
  south->GetComponent<TrafficCar>()->PlanNext(5);
  float closest = 1e9f;
  for (int i = 0; i < 12 * 60; ++i) {
    Frames(1);
    closest = std::min(closest, BodyGap(north->transform(), south->transform()));
  }
  EXPECT_EQ(north->GetComponent<TrafficCar>()->toNode, 3);
  EXPECT_EQ(south->GetComponent<TrafficCar>()->toNode, 5);
  EXPECT_GT(closest, 0.5f) << "m between the cars' bodies as they passed";
}

// Road 0 -> 1 runs along +X; its lane is 3 m to the -Z side. A car knocked round to face a wall
// beside the road stood before it for good; it backs off, steers back and drives on.
TEST_F(Grid, ACarKnockedAgainstAWallBacksOffAndDrivesOn) {
  net->signals = false;
  net->laneOffset = 3;
  Box("Wall", {40, 1.5f, -9}, {20, 3, 1});
  GameObject* o = Car(0, 1, 0.5f);
  o->transform()->SetPosition({40, 0.7f, -4.5f});
  o->transform()->SetRotation(glm::quatLookAt(-glm::normalize(glm::vec3(0.34f, 0, -0.94f)), glm::vec3(0, 1, 0)));
  auto* tc = o->GetComponent<TrafficCar>();
  bool backedOff = false;
  for (int i = 0; i < 10 * 60; ++i) {
    Frames(1);
    backedOff |= tc->recovering;
  }
  EXPECT_TRUE(backedOff);
  glm::vec3 p = o->transform()->position();
  EXPECT_GT(p.x, 60) << "drove on down its road";
  EXPECT_LT(OffLane(p), 1.0f) << "in its lane";
  EXPECT_GT(o->GetComponent<VehicleController>()->speed, 20);
  EXPECT_EQ(tc->respawns, 0) << "found its own way back";
}

// Wedged across the road between two walls it cannot back off or drive on: once the player cannot
// see it, it is put back on a free lane; in the player's sight (near the player's car, or in
// front of a camera with nothing between) it stays where it is.
TEST_F(Grid, ACarStuckForGoodIsPutBackOnALaneOutOfSight) {
  net->signals = false;
  net->laneOffset = 3;
  auto* vsm = world.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
  VehicleBlueprint bp;
  bp.visuals = false;
  GameObject* player = BuildVehicle(world, bp, {40, 0.8f, 30});
  vsm->activePlayerVehicle = player->GetComponent<VehicleController>();
  GameObject* eye = world.CreateObject("Camera");
  eye->AddComponent<Camera>();
  struct Case {
    const char* name;
    glm::vec3 player, eye, look;
    bool seen;
  };
  const glm::vec3 far(-200, 0.8f, -200), away(0, 0, 1), towards(0, 0, -1);  // a camera looks along its +Z
  for (const Case& c : {Case{"the player near", {40, 0.8f, 30}, {40, 40, -100}, away, true},
                        // 100 m down the road, high enough to see over the wall in front of it
                        Case{"in a camera's view", far, {40, 40, -100}, towards, true},
                        Case{"a camera's view blocked by the wall", far, {40, 4, -100}, towards, false},
                        Case{"unseen", far, {40, 40, -100}, away, false}}) {
    SCOPED_TRACE(c.name);
    GameRandom::Seed(4);
    player->transform()->SetPosition(c.player);
    eye->transform()->SetPosition(c.eye);
    eye->transform()->SetRotation(glm::quatLookAt(c.look, glm::vec3(0, 1, 0)));
    GameObject* front = Box("Front", {40, 1.5f, -6.3f}, {8, 3, 0.6f});
    GameObject* back = Box("Back", {40, 1.5f, 2.3f}, {8, 3, 0.6f});
    GameObject* o = Car(0, 1, 0.5f);
    o->transform()->SetPosition({40, 0.7f, -2});
    o->transform()->SetRotation(glm::quatLookAt(glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)));  // facing -Z
    GameObject* other = Car(3, 4, 0.5f);  // somewhere for the respawn to keep clear of
    auto* tc = o->GetComponent<TrafficCar>();
    Seconds(14);
    glm::vec3 p = o->transform()->position();
    if (c.seen) {
      EXPECT_EQ(tc->respawns, 0);
      EXPECT_LT(glm::distance(p, glm::vec3(40, 0.7f, -2)), 2.0f) << "still wedged";
    } else {
      EXPECT_EQ(tc->respawns, 1);
      EXPECT_LT(OffLane(p), 1.0f) << "on a lane";
      EXPECT_GT(glm::distance(p, other->transform()->position()), 20);
      EXPECT_TRUE(engine.log().Contains("TrafficCar: " + o->name() + " was stuck; back on the road"));
    }
    for (GameObject* g : {front, back, o, other}) world.DestroyImmediate(g);
  }
}

// Junction 4 at (90, 90), X roads green: a car from 3 turns right into the road to 1, where a car
// waits at red to turn left into the road the first came from. Mid-turn the first car faces the
// waiting one across the lanes; it must not take it for a car in its way (and the waiting car,
// giving way to it once green, then waited for ever too).
TEST_F(Grid, ACarInATurnIsNotHeldByOneWaitingBesideItsArc) {
  net->laneOffset = 3;
  net->signalOffsetPerNode = 0;
  GameObject* waiting = Car(1, 4, 0.75f);
  waiting->GetComponent<TrafficCar>()->PlanNext(3);
  GameObject* turning = Car(3, 4, 0.7f);
  turning->GetComponent<TrafficCar>()->PlanNext(1);
  auto* tc = turning->GetComponent<TrafficCar>();
  auto* wc = waiting->GetComponent<TrafficCar>();
  double turnedAt = -1, waitingTurnedAt = -1;
  for (int i = 0; i < 30 * 60 && waitingTurnedAt < 0; ++i) {
    Frames(1);
    if (turnedAt < 0 && tc->fromNode == 4 && turning->transform()->position().z < 70) turnedAt = i / 60.0;
    if (wc->fromNode == 4 && waiting->transform()->position().x < 70) waitingTurnedAt = i / 60.0;
  }
  EXPECT_GE(turnedAt, 0) << "the turning car got 20 m down the road to 1";
  EXPECT_LT(turnedAt, 8) << "s: without stopping for the car beside its arc";
  EXPECT_GE(waitingTurnedAt, 0) << "the waiting car turned left once green";
}

// A car standing in the lane for good (the player's, parked): the traffic car behind waits a few
// seconds, goes round it on the oncoming lane once that is clear, and is back in its lane after.
// While a car stands in the oncoming lane beside the obstacle it stays behind.
TEST_F(Grid, ACarGoesRoundOneStandingInItsLane) {
  net->signals = false;
  net->laneOffset = 3;
  VehicleBlueprint bp;
  bp.visuals = false;
  for (bool oncomingBlocked : {false, true}) {
    SCOPED_TRACE(oncomingBlocked ? "the oncoming lane blocked for a while" : "the oncoming lane clear");
    glm::vec3 d = net->LaneDirection(0, 1);
    GameObject* parked = BuildVehicle(world, bp, net->LanePoint(0, 1, 0.45f) + glm::vec3(0, 0.7f, 0), glm::quatLookAt(-d, glm::vec3(0, 1, 0)));
    GameObject* blocker = oncomingBlocked ? BuildVehicle(world, bp, net->LanePoint(1, 0, 0.52f) + glm::vec3(0, 0.7f, 0), glm::quatLookAt(d, glm::vec3(0, 1, 0)))
                                          : nullptr;
    GameObject* o = Car(0, 1, 0.1f);
    auto* tc = o->GetComponent<TrafficCar>();
    float closest = 1e9f;
    auto run = [&](double seconds) {
      for (int i = 0; i < int(seconds * 60); ++i) {
        Frames(1);
        closest = std::min(closest, BodyGap(o->transform(), parked->transform()));
        if (blocker) closest = std::min(closest, BodyGap(o->transform(), blocker->transform()));
      }
    };
    const float parkedX = parked->transform()->position().x;
    if (blocker) {
      run(12);
      EXPECT_LT(o->transform()->position().x, parkedX - 4) << "stayed behind while the oncoming lane was taken";
      EXPECT_FALSE(tc->passing);
      world.DestroyImmediate(blocker);
      blocker = nullptr;
    }
    bool passed = false;
    for (int i = 0; i < 20 * 10 && !passed; ++i) {
      run(0.1);
      passed = o->transform()->position().x > parkedX + 12;
    }
    EXPECT_TRUE(passed) << "went round it";
    EXPECT_GT(closest, 0.3f) << "m between the bodies at the closest";
    run(2);
    EXPECT_LT(OffLane(o->transform()->position()), 1.0f) << "back in its lane";
    EXPECT_EQ(tc->fromNode, 0);
    world.DestroyImmediate(o);
    world.DestroyImmediate(parked);
  }
}

// Junction 4 with signals (roads along Z green from 11 s to 18 s, all red until 20 s): a car from
// 1 turning left to 3 gives way to an unbroken stream from 7 through the whole green, then turns
// in the all-red after it; a car waiting on the cross road from 3 lets it through before going.
TEST_F(Grid, ALeftTurnerHeldThroughTheGreenTurnsInTheAllRed) {
  net->laneOffset = 3;
  net->signalOffsetPerNode = 0;
  GameObject* turner = Car(1, 4, 0.7f);
  auto* tc = turner->GetComponent<TrafficCar>();
  tc->PlanNext(3);
  std::vector<GameObject*> others;
  for (int k = 0; k < 7; ++k) {
    others.push_back(Car(7, 4, 0.82f - 0.115f * k));
    others.back()->GetComponent<TrafficCar>()->PlanNext(1);
  }
  GameObject* cross = Car(3, 4, 0.78f);
  cross->GetComponent<TrafficCar>()->PlanNext(5);
  others.push_back(cross);
  float closest = 1e9f;
  bool heldAtGreenEnd = false, crossWentOn = false;
  double turnedAt = -1;
  for (int i = 0; i < 28 * 60; ++i) {
    Frames(1);
    for (GameObject* g : others) closest = std::min(closest, BodyGap(turner->transform(), g->transform()));
    crossWentOn |= cross->GetComponent<TrafficCar>()->fromNode == 4;
    if (i == int(17.5 * 60)) heldAtGreenEnd = tc->givingWay && tc->fromNode == 1;
    if (turnedAt < 0 && tc->fromNode == 4 && turner->transform()->position().x < 75) turnedAt = i / 60.0;
  }
  EXPECT_TRUE(heldAtGreenEnd) << "the oncoming stream held it to the end of the green";
  EXPECT_GE(turnedAt, 18) << "s";
  EXPECT_LT(turnedAt, 27) << "s: turned before its next green, at 29 s";
  EXPECT_GT(closest, 0.3f) << "m to the nearest other car's body";
  EXPECT_TRUE(crossWentOn) << "the cross car went on once it was through";
}

// Junction 4, no signals: a car from 1 sets off from its line to turn left to 3 while a slow car
// from 7, too far off to be let through first, comes to turn right into the same road. The
// right-turner waits for it; whichever moment it comes, the two never touch.
TEST_F(Grid, ACarTurningIntoARoadWaitsForALeftTurnerAlreadyInIt) {
  net->signals = false;
  net->laneOffset = 3;
  for (float start : {0.55f, 0.6f, 0.65f, 0.7f, 0.75f}) {
    SCOPED_TRACE(testing::Message() << "right-turner from " << start << " of the way");
    GameObject* left = Car(1, 4, 0.86f);
    GameObject* right = Car(7, 4, start, 18);
    left->GetComponent<TrafficCar>()->PlanNext(3);
    right->GetComponent<TrafficCar>()->PlanNext(3);
    float closest = 1e9f;
    bool leftIn = false, rightIn = false;
    auto in = [](GameObject* g) { auto* c = g->GetComponent<TrafficCar>(); return c->fromNode == 4 && c->toNode == 3; };
    for (int i = 0; i < 16 * 60; ++i) {
      Frames(1);
      closest = std::min(closest, BodyGap(left->transform(), right->transform()));
      leftIn |= in(left);
      rightIn |= in(right);
    }
    EXPECT_GT(closest, 0.3f) << "m between the bodies";
    EXPECT_TRUE(leftIn && rightIn) << "both turned into the road to 3";
    for (GameObject* g : {left, right}) world.DestroyImmediate(g);
  }
}

// A touch at the front stops the car whatever its casts saw (here they pass over the car ahead,
// as they once passed over the low ones): it bumps a car standing on its handbrake, the bump at
// 15 km/h moving it under a metre, and stands rather than shove it on down the lane.
TEST_F(Grid, ACarThatTouchesOneStandingAheadStopsPushing) {
  net->signals = false;
  GameObject* standing = Car(0, 1, 0.5f);
  standing->GetComponent<TrafficCar>()->SetEnabled(false);
  standing->GetComponent<VehicleController>()->handbrakeInput = 1;
  GameObject* o = Car(0, 1, 0.3f, 15);
  o->GetComponent<TrafficCar>()->sensorHeight = 0.6f;
  Seconds(1);
  const glm::vec3 before = standing->transform()->position();
  float closest = 1e9f;
  for (int i = 0; i < 10 * 60; ++i) {
    Frames(1);
    closest = std::min(closest, BodyGap(o->transform(), standing->transform()));
  }
  EXPECT_LT(closest, 0) << "m: ran into it (the test needs the touch)";
  EXPECT_LT(glm::distance(standing->transform()->position(), before), 1.5f) << "m it was pushed";
}

// Junction 4, roads along X green until 9 s, then 2 s all red. A car from 5 waits at its line to
// turn left to 1 while an oncoming car from 3, itself turning left to 7, comes on; the red catches
// that one in the last metres before its stop line, too fast to stop there, and it rolls on
// through. The waiting car, free to go in the all-red once the oncoming cars have stopped, lets it
// through first (it once set off with it, and the two turning across each other touched).
TEST_F(Grid, ALeftTurnerWaitsForAnOncomingCarTheRedCaughtPastItsLine) {
  net->laneOffset = 3;
  net->signalOffsetPerNode = 0;
  for (float behind : {0.0f, 1.0f, 2.0f}) {  // m further back than 9 m before the centre at the red
    SCOPED_TRACE(testing::Message() << behind << " m further back");
    while (std::fmod(engine.time().time() + 1e-6, 2 * net->greenSeconds) > 1.0 / 30) Frames(1);
    Seconds(7);
    // Made first, so the waiting car sees it coming (of two equals the earlier goes first).
    GameObject* rolling = Car(3, 4, (66.9f - behind) / 90);
    rolling->GetComponent<TrafficCar>()->PlanNext(7);
    rolling->GetComponent<Rigidbody>()->SetVelocity(net->LaneDirection(3, 4) * 7.5f);
    GameObject* waiting = Car(5, 4, 1 - 13.1f / 90);
    waiting->GetComponent<TrafficCar>()->PlanNext(1);
    auto* rc = rolling->GetComponent<TrafficCar>();
    auto* wc = waiting->GetComponent<TrafficCar>();
    auto fromCentre = [](GameObject* g) { return glm::distance(glm::vec2(g->transform()->position().x, g->transform()->position().z), glm::vec2(90)); };
    bool rolledThrough = false, waitedForIt = true, turned = false;
    for (int i = 0; i < 16 * 60; ++i) {
      Frames(1);
      rolledThrough |= rc->fromNode == 4 && fromCentre(rolling) > 9;
      if (fromCentre(waiting) < 9 && !rolledThrough) waitedForIt = false;
      turned |= wc->fromNode == 4;
    }
    EXPECT_TRUE(rolledThrough) << "the oncoming car went on through on the red";
    EXPECT_TRUE(waitedForIt) << "the waiting car set off into the junction while the other was still in it";
    EXPECT_TRUE(turned) << "and turned after it";
    world.DestroyImmediate(rolling);
    world.DestroyImmediate(waiting);
  }
}

// A car put down on another road (as a script's `place` does, the car shown again just before)
// drives on along the lane it now stands on, the way it faces; it once made for the road it was
// taken from, across the block.
TEST_F(Grid, ACarPutDownOnAnotherRoadDrivesThatRoadsLane) {
  net->signals = false;
  struct Case {
    const char* name;
    int from, to;  // the lane it is put on, facing along it
    bool hidden;   // hidden and shown again in the same frame as it is moved
  };
  for (const Case& c : {Case{"along +X", 3, 4, false}, Case{"along -X", 4, 3, false}, Case{"shown again", 3, 4, true}}) {
    SCOPED_TRACE(c.name);
    GameObject* o = Car(0, 1, 0.5f);
    Seconds(1);
    if (c.hidden) o->SetActive(false), o->SetActive(true);
    glm::vec3 d = net->LaneDirection(c.from, c.to), at = net->LanePoint(c.from, c.to, 0.3f);
    o->transform()->SetPosition(at + glm::vec3(0, 0.7f, 0));
    o->transform()->SetRotation(glm::quatLookAt(-d, glm::vec3(0, 1, 0)));
    o->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0));
    Seconds(4);
    auto* tc = o->GetComponent<TrafficCar>();
    EXPECT_EQ(tc->fromNode, c.from);
    EXPECT_EQ(tc->toNode, c.to);
    glm::vec3 p = o->transform()->position();
    EXPECT_GT(glm::dot(p - at, d), 15) << "m on down that lane";
    EXPECT_LT(OffLane(p), 1.0f);
    world.DestroyImmediate(o);
  }
}

}  // namespace
}  // namespace tv::test
