// The moving and reacting pieces of the courses: hammer, moving floor, platform riding,
// spinning parts, sound zones and the cash pick-up.
#include <gtest/gtest.h>

#include "StuntFixture.h"
#include "game/data/Keys.h"
#include "game/stunts/Cashcollectorstunts.h"
#include "game/stunts/ContinuousRotation.h"
#include "game/stunts/HammerScript.h"
#include "game/stunts/MovingFloors.h"
#include "game/stunts/MovingPlatform.h"
#include "game/stunts/PlayAudio.h"

namespace tv::test {
namespace {

// gtest builds a new instance of this for each test, so what one test puts into the StuntFixture
// members does not carry over to the next.
struct StuntObstacles : ::testing::Test, StuntFixture {};

float SwingDegrees(const Transform* t) {
  glm::quat q = t->rotation();
  // A turn by a about Z has q.z = sin(a/2) and q.w = cos(a/2), so 60 degrees gives 0.5 and 0.866
  // and comes back as 60. The result means nothing for a rotation that also has an X or Y part.
  return glm::degrees(2 * std::atan2(q.z, q.w));
}

TEST_F(StuntObstacles, HammerSwingsSinusoidallyAndSoundsEachTimeItPassesTheSetOrientations) {
  GameObject* h = Obj("Hammer");
  auto* hammer = h->AddComponent<HammerScript>();
  // This is the amplitude in degrees: the expected angle is 60 * sin(timer), with the timer in
  // seconds used as radians.
  hammer->rotation = 60;
  hammer->aud = h->AddComponent<AudioSource>();
  // Both sound angles lie inside the 60 degree swing, so the hammer crosses each one on the way
  // out and again on the way back.
  hammer->angleForAudio_0 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  hammer->angleForAudio_1 = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 0, 1));
  struct Sample {
    double at;  // s of game time
    float degrees;
  };
  double done = 0;
  // The samples sit near the positive peak (59.8), near the zero crossing (2.5) and near the
  // negative peak (-60).
  for (Sample s : {Sample{1.5, float(60 * std::sin(1.5))}, Sample{3.1, float(60 * std::sin(3.1))},
                   Sample{4.7, float(60 * std::sin(4.7))}}) {
    t.Seconds(s.at - done);
    done = s.at;
    // The frame shows the angle at the timer it read, one frame before the clock.
    EXPECT_NEAR(SwingDegrees(h->transform()), 60 * std::sin(hammer->timer - 1.0 / 60), 0.05) << s.at;
    // Near the zero crossing the hammer turns at about 60 degrees a second, so the one frame of
    // lag is worth about 1 degree; 1.2 leaves room for it.
    EXPECT_NEAR(SwingDegrees(h->transform()), s.degrees, 1.2) << s.at;
  }
  // One period (2π s) passes +45 twice and -45 twice.
  int before = hammer->soundsPlayed;
  t.Seconds(2 * 3.14159265);
  // The difference is used because the first 4.7 s have already passed the marks and played
  // sounds.
  EXPECT_EQ(hammer->soundsPlayed - before, 4);
}

struct FloorScene {
  MovingFloors* floor;
};

TEST_F(StuntObstacles, MovingFloorWaitsThenTravelsEachLegOnceInTwoSeconds) {
  GameObject* f = Obj("Floor");
  auto* floor = f->AddComponent<MovingFloors>();
  // The route is a triangle: 10 m along Z, 10 m along X, then the diagonal back to the start.
  floor->startPosition = {0, 0, 0};
  floor->midPosition = {0, 0, 10};
  floor->finalPosition = {10, 0, 10};
  // Returns the whole local position, not only its z.
  auto z = [&] { return f->transform()->localPosition; };
  // Timeline from the start: 3 s wait + 1 s, leg 1 (4-6 s), 1 s, leg 2 (7-9 s), 1 s, leg 3 (10-12 s).
  struct Sample {
    double at;
    glm::vec3 pos;
    int legs;
  };
  double done = 0;
  // Samples fall either in a wait, where the position is exact, or just after the middle of a leg.
  // At the average 5 m/s of a 10 m leg, the extra 0.05 s is worth 0.25 m, which the 0.35 m
  // tolerance covers.
  for (Sample s : {Sample{3.9, {0, 0, 0}, 0}, Sample{5.05, {0, 0, 5}, 1}, Sample{6.9, {0, 0, 10}, 1},
                   Sample{8.05, {5, 0, 10}, 2}, Sample{9.9, {10, 0, 10}, 2}, Sample{11.05, {5, 0, 5}, 3},
                   Sample{12.5, {0, 0, 0}, 3}}) {
    // Sample times count from the start while Seconds advances by a length, so only the difference
    // is played.
    t.Seconds(s.at - done);
    done = s.at;
    EXPECT_NEAR(glm::distance(z(), s.pos), 0, 0.35f) << s.at;
    EXPECT_EQ(floor->legsStarted, s.legs) << s.at << ": every leg is released once, not again from its start";
  }
  // Back at the start: it waits its 3 s again before the next round.
  t.Seconds(3.3);
  // The clock is at 15.8 s here. Leg 3 ended at 12 s and the 3 s wait + 1 s runs to 16 s, so the
  // fourth leg starts only within the next half second.
  EXPECT_EQ(floor->legsStarted, 3);
  t.Seconds(0.5);
  EXPECT_EQ(floor->legsStarted, 4);

  GameObject* g = Obj("Misplaced");
  g->transform()->SetLocalPosition({1, 0, 0});
  auto* misplaced = g->AddComponent<MovingFloors>();
  misplaced->midPosition = {0, 0, 10};
  // Ten seconds is well past the 4 s after which a correctly placed floor sets off.
  t.Seconds(10);
  EXPECT_EQ(misplaced->legsStarted, 0);
  EXPECT_EQ(g->transform()->localPosition, glm::vec3(1, 0, 0)) << "a floor off its start point never moves";
}

TEST_F(StuntObstacles, CarRidesThePlatformAndKeepsItsOwnMotionUntilItLeaves) {
  Start();
  // A deck 20 m long moving sideways (+X) at 2 m/s, with the riding trigger above it.
  GameObject* deck = Obj("Deck");
  // With a height of 0.5 the deck's top is at y 0.5, and it reaches from z 50 to z 70.
  deck->transform()->SetPosition({0, 0.25f, 60});
  deck->AddComponent<BoxCollider>()->size = {8, 0.5f, 20};
  auto* rb = deck->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  // The zone is a child of the deck, so it moves along with it. Its box spans y 0.5 to 3, starting
  // right at the deck's surface.
  GameObject* zone = Trigger("RideZone", deck, {0, 1.5f, 0}, {8, 2.5f, 20});
  zone->AddComponent<MovingPlatform>();
  Place("Deck", 3);
  // The car starts a little above the deck, 5 m in from the near end, and has 25 steps (half a
  // second) to settle and be picked up.
  car()->transform()->SetPosition({0, 1.3f, 55});
  m->StartVehicleEngine();
  Steps(25);
  ASSERT_EQ(car()->transform()->parent(), zone->transform()) << "rides the platform";
  // Move the deck 2 m/s sideways for 2 s while the car rolls slowly forward.
  input.SetAxisOverride("Handbrake", 1);
  glm::vec3 carStart = car()->transform()->position();
  for (int i = 0; i < 100; ++i) {
    // 0.04 m on each of 100 steps is 4 m in 2 s. One step runs after every move, so the riding
    // code sees each small shift.
    deck->transform()->SetPosition(deck->transform()->position() + glm::vec3(0.04f, 0, 0));
    Steps(1);
  }
  float carried = car()->transform()->position().x - carStart.x;
  // A car left behind would show about 0 and one moved twice about 8, both far outside the
  // tolerance.
  EXPECT_NEAR(carried, 4, 0.8f) << "carried with the deck, neither left behind nor dragged twice as far";
  // Drive off the far end: released to the scene root.
  input.SetAxisOverride("Handbrake", 0);
  input.SetAxisOverride("Throttle", 1);
  // Three seconds of throttle have to bring the car past the deck's end at z 70.
  Steps(150);
  EXPECT_EQ(car()->transform()->parent(), nullptr);
}

TEST_F(StuntObstacles, SpinningPartTurnsAboutTheFirstSetAxis) {
  struct Case {
    bool x, y, z;
    glm::vec3 axis;
  };
  // The first two cases set two flags each, which pins the priority: x wins over y, and y over z.
  for (Case c : {Case{true, true, false, {1, 0, 0}}, Case{false, true, true, {0, 1, 0}}, Case{false, false, true, {0, 0, 1}}}) {
    GameObject* o = Obj("Spinner");
    auto* spin = o->AddComponent<ContinuousRotation>();
    spin->speed = 90, spin->x = c.x, spin->y = c.y, spin->z = c.z;
    Steps(50);  // one second of steps
    glm::quat q = o->transform()->localRotation;
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 90, 0.1);
    // The absolute value accepts an axis pointing either way, so this checks the axis but not the
    // direction of the turn.
    EXPECT_NEAR(std::abs(glm::dot(glm::axis(q), c.axis)), 1, 1e-3);
  }
}

TEST_F(StuntObstacles, CollectPaysFiftyOnEveryContactAndConfettiLastsThreeSeconds) {
  Start();
  GameObject* confetti = Obj("Confetti", nullptr, false);
  auto* collector = car()->GetComponent<Cashcollectorstunts>();
  ASSERT_TRUE(collector) << "the stunt car carries the collector";
  collector->confetti = confetti;
  GameObject* coin = Trigger("Coin", nullptr, {0, 1, 20}, {2, 2, 2});
  coin->SetTag("Collect");
  // This trigger has no "Collect" tag, so touching it must leave the total alone.
  GameObject* sign = Trigger("NotCash", nullptr, {0, 1, 40}, {2, 2, 2});
  keys::Set(*store, keys::TotalCash, 0);
  for (int pass = 0; pass < 3; ++pass) {
    car()->transform()->SetPosition({0, 0.8f, 20});
    Steps(3);
    // Moving on to z 30 ends the contact with the coin, whose box spans z 19 to 21, so each pass
    // is a new contact: 3 * 50 = 150.
    car()->transform()->SetPosition({0, 0.8f, 30});
    Steps(3);
  }
  car()->transform()->SetPosition({0, 0.8f, 40});
  Steps(3);
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), 150) << "the same coin pays on every contact; others pay nothing";
  EXPECT_TRUE(confetti->activeSelf());
  t.Seconds(3.1);
  EXPECT_FALSE(confetti->activeSelf());
  (void)sign;
}

TEST_F(StuntObstacles, SoundZonePlaysWhileThePlayerIsInside) {
  Start();
  // The zone spans z 17 to 23, so z 20 is inside it and z 40 well outside.
  GameObject* zone = Trigger("Zone", nullptr, {0, 1, 20}, {6, 4, 6});
  auto* play = zone->AddComponent<PlayAudio>();
  play->aud = Sound("", zone);
  car()->transform()->SetPosition({0, 0.8f, 20});
  Steps(3);
  EXPECT_TRUE(play->aud->isPlaying());
  car()->transform()->SetPosition({0, 0.8f, 40});
  Steps(3);
  EXPECT_FALSE(play->aud->isPlaying());
}

}  // namespace
}  // namespace tv::test
