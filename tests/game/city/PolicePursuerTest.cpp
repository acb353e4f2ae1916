// A police pursuer on roads built in the test: its lane, its place beside the player, a player
// who jumps, one lost far behind, one on its roof, and its lights and siren.
#include "game/city/PolicePursuer.h"

#include "game/city/CityFixture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/RoadNetwork.h"

namespace tv::test {
namespace {

struct Pursuit : CityFixture {
  GameObject* police = nullptr;
  PolicePursuer* pursuer = nullptr;
  RoadNetwork* net = nullptr;

  // The city with the fixture's pursuer (at 20, -30, facing +Z) chasing on the given roads.
  void Chase(const std::vector<glm::vec3>& nodes, const std::vector<std::pair<int, int>>& roads) {
    policeChase = 1;
    Start();
    Box("FarGround", {0, -1, 700}, {600, 2, 3200});  // the fixture's ground ends 200 m out
    net = Obj("Roads")->AddComponent<RoadNetwork>();
    net->laneOffset = 3;
    for (glm::vec3 n : nodes) net->AddNode(n);
    for (auto [a, b] : roads) net->AddRoad(a, b);
    police = h->PoliceChaseElements->GetComponentInChildren<AIDriver>()->gameObject();
    pursuer = police->AddComponent<PolicePursuer>();
    h->StartVehicleEngine();
    h->startPoliceChase();
  }
  // The city's pursuer car: its engine, brakes and aids.
  void AsInTheCity() {
    auto* vc = police->GetComponent<VehicleController>();
    vc->maxEngineTorque = 1000;
    vc->brakeTorque = 4000;
    vc->downForce = 100;
    vc->ABS = vc->TCS = true;
    police->GetComponent<AIDriver>()->sensorLength = 10;
  }
  // Metres from the centre line of the nearest road. The roads are 12 m wide and the car 1.8 m:
  // a car whose centre is further out than kOnRoad has a wheel over the kerb.
  static constexpr float kOnRoad = 5.1f;
  float FromCentre(glm::vec3 p) const {
    float t = 0;
    int r = net->NearestRoad(p, &t);
    glm::vec3 c = glm::mix(net->nodes[net->edgeFrom[r]], net->nodes[net->edgeTo[r]], t);
    return glm::length(glm::vec2(p.x - c.x, p.z - c.z));
  }
  // Degrees between where the car points and where it goes (0 when under 20 km/h).
  float Slide() const {
    glm::vec3 v = police->GetComponent<Rigidbody>()->velocity(), f = police->transform()->forward();
    glm::vec2 v2(v.x, v.z), f2(f.x, f.z);
    if (glm::length(v2) < 20 / 3.6f) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(v2), glm::normalize(f2)), -1.0f, 1.0f)));
  }
  glm::vec3 at() const { return police->transform()->position(); }
  float Kmh() const { return police->GetComponent<VehicleController>()->speed; }
  // As the script driver's `place` does it: a new pose, no motion.
  static void Place(GameObject* o, glm::vec3 p, float yaw) {
    o->transform()->SetPosition(p);
    o->transform()->SetRotation(EulerToQuat({0, yaw, 0}));
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetVelocity(glm::vec3(0));
    rb->SetAngularVelocity(glm::vec3(0));
  }
};

// A long road north: the pursuer keeps to the right-hand lane (3 m east of the centre line)
// all the way up to the standing player, and stops there without touching the player's car.
TEST_F(Pursuit, DrivesItsLaneUpToTheStandingPlayerWithoutRammingIt) {
  spawnAt = {23, 0.8f, 330};
  Chase({{20, 0, -40}, {20, 0, 400}}, {{0, 1}});
  pursuer->rejoinMetres = 0;  // the drive up the road is what is watched
  double offset = 0;
  int samples = 0;
  Seconds(0.5);
  glm::vec3 stands = car()->transform()->position();
  float pushed = 0;
  for (int i = 0; i < 30 * 60; ++i) {
    Frames(1);
    if (at().z > 20 && at().z < 280) offset += at().x - 20, ++samples;
    pushed = std::max(pushed, glm::distance(car()->transform()->position(), stands));
  }
  ASSERT_GT(samples, 0) << "never drove the road";
  EXPECT_NEAR(offset / samples, 3, 1) << "in its lane, not on the centre line";
  EXPECT_LT(glm::distance(at(), car()->transform()->position()), 15) << "came up to the player";
  EXPECT_LT(pushed, 0.3f) << "ran into the player's car";
}

// With the player driving up the road at 60 km/h the first pursuer comes up beside it, in the
// other lane where the player's camera shows it, and holds the player's pace there.
TEST_F(Pursuit, ComesUpBesideTheDrivingPlayerAndHoldsItsPace) {
  spawnAt = {23, 0.8f, 20};
  Chase({{20, 0, -40}, {20, 0, 1400}}, {{0, 1}});
  car()->AddComponent<CruiseControl>()->targetKmh = 60;
  Seconds(35);
  glm::vec3 d = at() - car()->transform()->position();
  EXPECT_NEAR(d.z, 0, 5) << "level with the player, not behind it";
  EXPECT_NEAR(d.x, -3.6f, 1.5f) << "on the player's left";
  EXPECT_NEAR(Kmh(), 60, 10);
}

// Riding beside the player, the first pursuer makes way for another pursuer coming the other
// way down that lane ahead of the player: behind the player in its lane, and beside again once
// the lane is clear.
TEST_F(Pursuit, TheBesideRiderMakesWayForOneComingTheOtherWay) {
  spawnAt = {23, 0.8f, 20};
  Chase({{20, 0, -40}, {20, 0, 1400}}, {{0, 1}});
  car()->AddComponent<CruiseControl>()->targetKmh = 60;
  Seconds(30);
  ASSERT_NEAR((at() - car()->transform()->position()).x, -3.6f, 1.5f) << "beside the player to begin with";
  GameObject* oncoming = Obj("Oncoming");
  oncoming->AddComponent<PolicePursuer>()->slot = 2;  // no driver of its own: only its pose counts
  oncoming->transform()->SetRotation(EulerToQuat({0, 180, 0}));
  float nearest = 1e9f;
  for (int i = 0; i < 8 * 60; ++i) {
    oncoming->transform()->SetPosition(car()->transform()->position() + glm::vec3(-3.6f, 0, 40));
    Frames(1);
    nearest = std::min(nearest, glm::distance(at(), oncoming->transform()->position()));
  }
  glm::vec3 d = at() - car()->transform()->position();
  EXPECT_NEAR(d.x, 0, 1.5f) << "in the player's lane";
  EXPECT_LT(d.z, -8) << "behind the player";
  EXPECT_GT(nearest, 20) << "drove at the oncoming one";
  oncoming->SetActive(false);
  Seconds(15);
  EXPECT_NEAR((at() - car()->transform()->position()).x, -3.6f, 1.5f) << "beside again";
}

// Behind the player while the one meant to ride beside is left far back (after a spin, or
// queued behind at a turn), the second pursuer takes its place beside instead, in the camera's
// view.
TEST_F(Pursuit, TheSecondRidesBesideWhileTheFirstIsFarBehind) {
  spawnAt = {23, 0.8f, 20};
  Chase({{20, 0, -40}, {20, 0, 1400}}, {{0, 1}});
  pursuer->slot = 1;
  pursuer->rejoinMetres = 0;
  car()->AddComponent<CruiseControl>()->targetKmh = 60;
  GameObject* first = Obj("FirstPursuer");
  first->AddComponent<PolicePursuer>()->slot = 0;  // no driver of its own: only its pose counts
  for (int i = 0; i < 35 * 60; ++i) {
    first->transform()->SetPosition(car()->transform()->position() + glm::vec3(0, 0, -150));
    Frames(1);
  }
  glm::vec3 d = at() - car()->transform()->position();
  EXPECT_NEAR(d.x, -3.6f, 1.5f) << "beside the player, on its left";
  EXPECT_NEAR(d.z, 0, 5) << "level with the player";
}

// Chasing north at speed, the player jumps (a teleport) to 100 m behind the pursuer: it brakes
// at once, turns round and comes back to the player, instead of driving on or circling.
TEST_F(Pursuit, TurnsRoundAtOnceWhenThePlayerJumpsBehindIt) {
  spawnAt = {23, 0.8f, 1000};
  Chase({{20, 0, -40}, {20, 0, 1400}}, {{0, 1}});
  pursuer->rejoinMetres = 0;
  while (at().z < 300 && engine.time().time() < 30) Frames(1);
  ASSERT_GT(Kmh(), 80) << "at speed before the jump";
  float jumpedAt = at().z;
  Place(car(), {17, 0.8f, jumpedAt - 100}, 180);
  float furthest = jumpedAt, nearest = 1e9f;
  double backAfter = -1;
  for (int i = 0; i < 30 * 60; ++i) {
    Frames(1);
    furthest = std::max(furthest, at().z);
    float d = glm::distance(at(), car()->transform()->position());
    nearest = std::min(nearest, d);
    if (backAfter < 0 && d < 20) backAfter = i / 60.0;
  }
  EXPECT_LT(furthest - jumpedAt, 150) << "drove on after the jump (stopping from 150 km/h takes some 130 m)";
  EXPECT_GE(backAfter, 0) << "never came back to the player; nearest " << nearest << " m";
  // Braking from 150 km/h, turning round in the street and 250 m back.
  EXPECT_LT(backAfter, 26);
}

// The cutting-off pursuer in a side street of the junction the player drives to waits at its
// mouth, out of the player's way, until the player has come past, then turns out after it.
TEST_F(Pursuit, TheCuttingOffPursuerWaitsInASideStreetThenFollows) {
  spawnAt = {23, 0.8f, 100};
  //            J(20,400) - E(140,400)
  //            |
  //  the player's road from A(20,-40)
  Chase({{20, 0, -40}, {20, 0, 400}, {140, 0, 400}, {20, 0, 1400}}, {{0, 1}, {1, 2}, {1, 3}});
  pursuer->slot = 2;
  pursuer->rejoinMetres = 0;
  Place(police, {60, 0.8f, 397}, -90);  // in the side street's lane, 40 m from the junction, facing it
  car()->AddComponent<CruiseControl>()->targetKmh = 50;
  float nearestToJunction = 1e9f;
  while (car()->transform()->position().z < 405 && engine.time().time() < 40) {
    Frames(1);
    nearestToJunction = std::min(nearestToJunction, glm::distance(at(), glm::vec3(20, at().y, 400)));
  }
  EXPECT_GT(nearestToJunction, 8) << "drove into the junction before the player came past";
  EXPECT_LT(nearestToJunction, 16) << "did not come to the side street's mouth";
  Seconds(8);
  glm::vec3 q = car()->transform()->position();
  EXPECT_NEAR(at().x, 20, 5) << "out on the player's road";
  EXPECT_LT(at().z, q.z) << "behind the player";
  EXPECT_LT(q.z - at().z, 60) << "after the player";
}

// Left far behind, the pursuer comes back on the player's road, behind the player out of its
// camera's sight, in the player's lane and at the player's pace.
TEST_F(Pursuit, LostFarBehindItRejoinsOnThePlayersRoadBehindThePlayer) {
  spawnAt = {23, 0.8f, 700};
  Chase({{20, 0, -40}, {20, 0, 1400}}, {{0, 1}});
  car()->AddComponent<CruiseControl>()->targetKmh = 70;
  for (int i = 0; i < 5 * 60 && !engine.log().Contains("lost the player, rejoins behind"); ++i) Frames(1);
  Frames(1);
  glm::vec3 p = at(), q = car()->transform()->position();
  float gap = q.z - p.z;
  EXPECT_GT(gap, 25) << "behind the player";
  EXPECT_LT(gap, 120) << "no longer lost";
  EXPECT_NEAR(p.x, 23, 1.5f) << "in the player's lane";
  EXPECT_GT(police->transform()->forward().z, 0.9f) << "facing the player's way";
  EXPECT_NEAR(Kmh(), 70, 12) << "at the player's pace";
}

// On its roof in the road, the pursuer is put back on its wheels in its lane and drives on.
TEST_F(Pursuit, OnItsRoofItIsPutBackOnItsWheelsInTheLane) {
  spawnAt = {23, 0.8f, 330};
  Chase({{20, 0, -40}, {20, 0, 400}}, {{0, 1}});
  pursuer->rejoinMetres = 0;
  Seconds(2);
  police->transform()->SetRotation(EulerToQuat({0, 0, 180}));
  police->transform()->SetPosition(at() + glm::vec3(4, 1, 0));
  Seconds(4);
  EXPECT_GT(police->transform()->up().y, 0.9f) << "upright";
  EXPECT_NEAR(at().x, 23, 1.5f) << "in its lane";
  EXPECT_TRUE(engine.log().Contains("stuck, put back on the road"));
}

// Coming up the long road north at chase speed to the player standing round the corner, the
// pursuer brakes in time for the turn and takes it on the road, right or left, without
// sliding, and still comes up to the player.
struct Turn {
  const char* name;
  glm::vec3 far, player;  // the road's far end east or west, and where the player stands
  float yaw;
};
void PrintTo(const Turn& t, std::ostream* os) { *os << t.name; }
struct PursuitTurn : Pursuit, ::testing::WithParamInterface<Turn> {};

TEST_P(PursuitTurn, TakesTheTurnAtTheEndOfAFastStraightOnTheRoad) {
  const Turn& c = GetParam();
  spawnAt = c.player;
  Chase({{20, 0, -40}, {20, 0, 400}, c.far}, {{0, 1}, {1, 2}});
  AsInTheCity();
  pursuer->rejoinMetres = 0;
  Place(car(), c.player, c.yaw);
  float fastest = 0, widest = 0, slide = 0;
  glm::vec3 wideAt(0);
  for (int i = 0; i < 30 * 60 && glm::distance(at(), car()->transform()->position()) > 20; ++i) {
    Frames(1);
    fastest = std::max(fastest, Kmh());
    if (FromCentre(at()) > widest) widest = FromCentre(at()), wideAt = at();
    slide = std::max(slide, Slide());
  }
  EXPECT_GT(fastest, 110) << "at speed before the turn";
  EXPECT_LT(widest, kOnRoad) << "off the road at " << wideAt.x << " " << wideAt.z;
  EXPECT_LT(slide, 20) << "slid through the turn";
  EXPECT_LT(glm::distance(at(), car()->transform()->position()), 20) << "never came up to the player";
}

INSTANTIATE_TEST_SUITE_P(RightAndLeft, PursuitTurn,
                         ::testing::Values(Turn{"right", {420, 0, 400}, {220, 0.8f, 397}, 90},
                                           Turn{"left", {-380, 0, 400}, {-180, 0.8f, 403}, -90}),
                         [](const auto& info) { return std::string(info.param.name); });

// Riding beside the player when the player pulls over to the far kerb (or up onto the
// pavement) and stops, the pursuer stops beside it on the road, never on the pavement.
struct Standing {
  const char* name;
  float x;  // where the player stops across the road (its centre line at 20, kerbs at 14 and 26)
};
void PrintTo(const Standing& c, std::ostream* os) { *os << c.name; }
struct PursuitStanding : Pursuit, ::testing::WithParamInterface<Standing> {};

TEST_P(PursuitStanding, StopsOnTheRoadBesideThePlayerPulledOver) {
  spawnAt = {23, 0.8f, 20};
  Chase({{20, 0, -40}, {20, 0, 1400}}, {{0, 1}});
  AsInTheCity();
  pursuer->rejoinMetres = 0;
  auto* cruise = car()->AddComponent<CruiseControl>();
  cruise->targetKmh = 60;
  Seconds(30);
  ASSERT_NEAR((at() - car()->transform()->position()).x, -3.6f, 1.5f) << "beside the player to begin with";
  cruise->targetKmh = 0;
  Place(car(), {GetParam().x, 0.8f, car()->transform()->position().z + 30}, 0);  // as far as it takes to stop
  Seconds(20);
  EXPECT_LT(std::abs(Kmh()), 3) << "came to a stop";
  EXPECT_LT(glm::distance(at(), car()->transform()->position()), 15) << "by the player";
  EXPECT_LT(FromCentre(at()), kOnRoad) << "stands on the pavement at x " << at().x;
}

INSTANTIATE_TEST_SUITE_P(KerbAndPavement, PursuitStanding,
                         ::testing::Values(Standing{"AtTheFarKerb", 15.5f}, Standing{"OnThePavement", 12.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parked, its light bar is dark and the siren silent; chasing, the red and the blue half take
// turns and the siren sounds.
TEST_F(Pursuit, LightsFlashAndTheSirenSoundsOnlyWhileChasing) {
  policeChase = 1;
  Start();
  police = h->PoliceChaseElements->GetComponentInChildren<AIDriver>()->gameObject();
  police->AddComponent<PolicePursuer>();
  GameObject* bar = Obj("LightBar", true, police);
  GameObject* red = Obj("Red", true, bar);
  GameObject* blue = Obj("Blue", true, bar);
  auto* siren = police->GetComponent<AudioSource>();
  h->StartVehicleEngine();
  Seconds(1);
  EXPECT_FALSE(red->activeSelf());
  EXPECT_FALSE(blue->activeSelf());
  EXPECT_FALSE(siren->isPlaying());
  h->startPoliceChase();
  siren->Stop();  // the controller starts the first car's; each pursuer sounds its own
  int redFrames = 0, blueFrames = 0, notOneLit = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    notOneLit += red->activeSelf() == blue->activeSelf();
    redFrames += red->activeSelf(), blueFrames += blue->activeSelf();
  }
  EXPECT_EQ(notOneLit, 0) << "one half lit at a time";
  EXPECT_GT(redFrames, 15);
  EXPECT_GT(blueFrames, 15);
  EXPECT_TRUE(siren->isPlaying());
}

}  // namespace
}  // namespace tv::test
