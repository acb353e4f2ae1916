// Camera flights: through the waypoints, looping or ending, started when shown.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/CameraPath.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// The flight is linear and lasts two seconds, so its three waypoints fall at exactly 0, 0.5 and 1
// of the time. The tests count on this to turn frames into positions: at 60 frames a second, 60
// frames are half the flight.
struct CameraPathTest : ::testing::Test {
  TestEngine t;
  GameObject* cam = t.world.CreateObject("GarageCam");
  GameObject* flightObj = t.world.CreateObject("Flight");
  CameraPath* flight = flightObj->AddComponent<CameraPath>();
  CameraPathTest() {
    flight->target = cam->transform();
    flight->waypoints = {{0, 1, -5}, {5, 1, 0}, {0, 1, 5}};
    flight->waypointAngles = {{0, 0, 0}, {0, -90, 0}, {0, 180, 0}};
    flight->duration = 2;
    flight->ease = Ease::Linear;
  }
  glm::vec3 CamPos() const { return cam->transform()->position(); }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST_F(CameraPathTest, PassesThroughEveryWaypointAtItsShareOfTheTime) {
  ExpectNear(flight->Evaluate(0).position, {0, 1, -5});
  ExpectNear(flight->Evaluate(0.5f).position, {5, 1, 0});
  ExpectNear(flight->Evaluate(1).position, {0, 1, 5});
  // Halfway along the second segment the camera is between its ends, on the curve's outside.
  glm::vec3 mid = flight->Evaluate(0.75f).position;
  // The straight line from (5, 1, 0) to (0, 1, 5) has its middle at (2.5, 1, 2.5), so exceeding
  // 2.5 on both axes proves a curve.
  EXPECT_GT(mid.x, 2.5f);
  EXPECT_GT(mid.z, 2.5f);
  glm::quat r = flight->Evaluate(0.5f).rotation;
  // Forward is +Z; the middle waypoint's yaw of -90 degrees turns it to -X.
  glm::vec3 fwd = r * glm::vec3(0, 0, 1);
  ExpectNear(fwd, {-1, 0, 0});
}

TEST_F(CameraPathTest, PlaysOverItsDurationThenEndsOrLoops) {
  int ended = 0;
  flight->onComplete.AddListener([&] { ++ended; });
  flight->loop = false;
  flight->Play();
  // Play puts the camera on the first waypoint itself, before a frame has run.
  ExpectNear(CamPos(), {0, 1, -5});
  t.Frames(60);
  ExpectNear(CamPos(), {5, 1, 0});
  t.Frames(60);
  ExpectNear(CamPos(), {0, 1, 5});
  EXPECT_FALSE(flight->isPlaying());
  EXPECT_EQ(ended, 1);

  flight->loop = true;
  flight->Play();
  t.Frames(120 + 60);  // once round and halfway again
  EXPECT_TRUE(flight->isPlaying());
  ExpectNear(CamPos(), {5, 1, 0});
}

TEST_F(CameraPathTest, FacesTheLookAtTargetWhenOneIsSet) {
  GameObject* car = t.world.CreateObject("Car");
  flight->lookAt = car->transform();
  glm::vec3 fwd = flight->Evaluate(0).rotation * glm::vec3(0, 0, 1);
  // The car stands at the origin and the camera at (0, 1, -5), so the direction is the difference,
  // (0, -1, 5). The first waypoint's own angles would give plain +Z.
  glm::vec3 want = glm::normalize(glm::vec3(0, -1, 5));
  ExpectNear(fwd, want);
}

TEST_F(CameraPathTest, PlayWhenShownStartsOnShowingAndHidingStops) {
  // Hidden before the flag is set, so that the next SetActive is a real change from hidden to
  // shown.
  flightObj->SetActive(false);
  flight->playWhenShown = true;
  flightObj->SetActive(true);
  EXPECT_TRUE(flight->isPlaying());
  flightObj->SetActive(false);
  EXPECT_FALSE(flight->isPlaying());
  flight->playWhenShown = false;
  flightObj->SetActive(true);
  EXPECT_FALSE(flight->isPlaying());
}

TEST_F(CameraPathTest, FewWaypointsAreSafe) {
  flight->waypoints.clear();
  flight->Play();
  t.Frames(10);
  ExpectNear(CamPos(), {0, 0, 0});  // nothing to follow: the camera stays
  flight->waypoints = {{1, 2, 3}};
  flight->Play();
  t.Frames(10);
  ExpectNear(CamPos(), {1, 2, 3});
  // Fewer angles than waypoints: the rest face along +Z.
  flight->waypoints = {{0, 1, -5}, {5, 1, 0}};
  flight->waypointAngles = {{0, 90, 0}};
  // Evaluate(1) lands on the second waypoint, which has no angles. Had it taken over the first
  // one's 90 degrees, forward would be +X.
  glm::vec3 fwd = flight->Evaluate(1).rotation * glm::vec3(0, 0, 1);
  ExpectNear(fwd, {0, 0, 1});
}

}  // namespace
}  // namespace tv::test
