// The AI driver on a path, after a target, and in front of a wall.
#include <gtest/gtest.h>

#include "platform/vehicle/CarScene.h"

namespace tv {
namespace {

using test::CarScene;

TEST(AIDriver, DrivesAClosedPathAndSlowsForCorners) {
  CarScene s;
  auto* ai = s.carObject->AddComponent<AIDriver>();
  ai->mode = AIDriver::Mode::FollowPath;
  ai->maxSpeed = 90;
  glm::vec3 pts[4] = {{0, 0, 80}, {80, 0, 80}, {80, 0, 0}, {0, 0, 0}};
  for (auto p : pts) {
    GameObject* wp = s.world.CreateObject("Waypoint");
    wp->transform()->SetLocalPosition(p);
    ai->waypoints.emplace_back(wp->transform());
  }
  s.car->driveType = DriveType::AWD;
  s.car->maxEngineTorque = 600;
  s.car->ABS = s.car->ESP = true;
  // Counts changes of the waypoint index rather than its value, because the index wraps on a
  // closed path: 0 to 1, 1 to 2, 2 to 3 and 3 back to 0 make the four changes of one lap.
  int reached = 0, last = 0;
  // The start values make the final comparison fail if either stretch is never sampled, since 1e9
  // is not below 0 - 15.
  float minCorner = 1e9f, maxStraight = 0;
  for (int i = 0; i < 60 * 50; ++i) {
    s.Steps(1);
    if (ai->currentWaypoint != last) {
      ++reached;
      last = ai->currentWaypoint;
    }
    glm::vec3 p = s.carObject->transform()->position();
    // Both speeds are taken on the first leg only, while reached is 0: the straight between z 30
    // and 50, and the last 8 units before the first waypoint at z 80.
    float toCorner = glm::length(glm::vec2(p.x - pts[0].x, p.z - pts[0].z));
    if (reached == 0 && toCorner < 8) minCorner = std::min(minCorner, s.Kmh());
    if (reached == 0 && p.z > 30 && p.z < 50) maxStraight = std::max(maxStraight, s.Kmh());
  }
  EXPECT_GE(reached, 4) << "a full lap";
  EXPECT_LT(minCorner, maxStraight - 15) << "it brakes for the corner";
}

TEST(AIDriver, ChasesAMovingTargetAndAvoidsAWall) {
  CarScene s;
  auto* ai = s.carObject->AddComponent<AIDriver>();
  GameObject* target = s.world.CreateObject("Suspect");
  target->transform()->SetLocalPosition({0, 0, 100});
  ai->target = target->transform();
  ai->maxSpeed = 80;
  // A wall straight ahead between the car and its target.
  s.Box("Wall", {0, 1.5f, 40}, {8, 3, 1});
  float closest = 1e9f;
  // Runs 25 seconds at 50 steps a second. The target keeps z at 100 and swings sideways: the
  // sine's argument reaches about 2.5, so x climbs to 10 near step 785 and comes back to about 6.
  for (int i = 0; i < 25 * 50; ++i) {
    { auto v = target->transform()->localPosition; v.x = 10.0f * std::sin(i * 0.002f); target->transform()->SetLocalPosition(v); }
    s.Steps(1);
    closest = std::min(closest, glm::length(target->transform()->position() - s.carObject->transform()->position()));
  }
  EXPECT_LT(closest, 10) << "it caught up with the target";
  GameObject* wall = s.world.Find("Wall");
  // The wall must still stand where it was placed, so it was not pushed aside either.
  EXPECT_NEAR(wall->transform()->position().z, 40, 1e-4);
  EXPECT_EQ(s.car->damage, 0) << "and never hit the wall";
  // Told not to drive, it stops.
  ai->drive = false;
  s.Drive(8);
  EXPECT_LT(s.Kmh(), 2);
}

// Scene files and set-field reach the driver only through its field names: a driver set up
// that way alone drives its path at the speed it was given.
TEST(AIDriver, SetUpByFieldNamesAlone) {
  CarScene s;
  auto* ai = s.carObject->AddComponent<AIDriver>();
  glm::vec3 pts[2] = {{0, 0, 60}, {0, 0, 120}};
  for (int i = 0; i < 2; ++i) s.world.CreateObject("WP" + std::to_string(i))->transform()->SetLocalPosition(pts[i]);
  FieldResolver byName = [&](std::string_view n) { return s.world.Find(n); };
  struct Row {
    const char* field;
    const char* value;
  };
  for (Row r : {Row{"mode", "1"}, Row{"waypoints", "WP0, WP1"}, Row{"loopPath", "false"}, Row{"maxSpeed", "70"},
                Row{"cornerSpeedAt90", "30"}, Row{"waypointRadius", "5"}, Row{"stopDistance", "4"},
                Row{"sensorLength", "15"}, Row{"obstacleMask", "0"}, Row{"drive", "true"}}) {
    // The assertion ends the test before a missing field is dereferenced. SetFieldFromText returns
    // an empty optional on success, and the row's field name is printed on failure.
    FieldInfo* f = ai->fields().Find(r.field);
    ASSERT_NE(f, nullptr) << r.field;
    EXPECT_EQ(SetFieldFromText(*f, r.value, byName), std::nullopt) << r.field;
  }
  EXPECT_EQ(ai->mode, AIDriver::Mode::FollowPath);
  ASSERT_EQ(ai->waypoints.size(), 2u);
  EXPECT_EQ(ai->obstacleMask, 0);
  float fastest = 0;
  // Stops as soon as the first waypoint is passed, or after 20 seconds. The top speed therefore
  // covers only the run towards z 60, where the car must get above 40 but stay near the 70 set
  // through the field.
  for (int i = 0; i < 20 * 50 && ai->currentWaypoint < 1; ++i) {
    s.Steps(1);
    fastest = std::max(fastest, s.Kmh());
  }
  EXPECT_EQ(ai->currentWaypoint, 1) << "the first waypoint was reached";
  EXPECT_GT(fastest, 40);
  EXPECT_LT(fastest, 75) << "maxSpeed came from its field";
}

}  // namespace
}  // namespace tv
