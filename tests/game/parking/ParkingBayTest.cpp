// The bay's triggers: only the player's car counts, walls and other cars change nothing, and
// the occupancy record follows the car without ending the mission.
#include <gtest/gtest.h>

#include "ParkingFixture.h"

namespace tv::test {
namespace {

TEST(ParkingBay, OnlyPlayerCollidersFillTheBay) {
  ParkingFixture f;
  f.Start();
  // Another car's box rolls into the bay: nothing starts.
  GameObject* other = f.world.CreateObject("Traffic");
  other->transform()->SetLocalPosition(f.bay().centre + glm::vec3(0, 0.8f, 0));
  other->AddComponent<BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
  other->AddComponent<Rigidbody>()->mass = 1000;
  f.t.Seconds(4);
  EXPECT_FALSE(f.manager->StartFilling);
  EXPECT_FALSE(f.complete());
  EXPECT_FALSE(f.bay().record->t0 || f.bay().record->tFront);
  // Tagged as the player's, the same box counts from its next entry.
  other->transform()->SetPosition(f.bay().centre + glm::vec3(0, 0.8f, -10));
  f.t.Frames(2);
  other->SetTag("Player");
  other->transform()->SetPosition(f.bay().centre + glm::vec3(0, 0.8f, 0));
  f.t.Seconds(3.6);
  EXPECT_TRUE(f.complete());
}

TEST(ParkingBay, WallsAndParkedCarsDoNotChangeTheOutcomeOrTheReward) {
  int paid[2] = {0, 0};
  for (int withObstacles = 0; withObstacles < 2; ++withObstacles) {
    ParkingFixture f;
    f.Start();
    f.manager->StartVehicleEngine();
    glm::vec3 c = f.bay().centre;
    if (!withObstacles) {
      f.PutCar({0, 0, 0});  // parked cleanly, standing
    } else {
      // Driven in hard and held against the wall at the head of the bay, beside a parked car.
      GameObject* wall = f.world.CreateObject("Wall");
      wall->transform()->SetLocalPosition(c + glm::vec3(0, 1, 2.3f));
      wall->AddComponent<BoxCollider>()->size = {6, 2, 0.2f};
      GameObject* parked = f.world.CreateObject("ParkedCar");
      parked->transform()->SetLocalPosition(c + glm::vec3(1.85f, 0.7f, 0));
      parked->AddComponent<BoxCollider>()->size = {1.8f, 1.4f, 4.2f};
      f.PutCar({0, 0, -7});
      VehicleController* vc = f.controller();
      vc->externalController = true;
      vc->throttleInput = 0.8f;
    }
    f.t.Seconds(7);
    EXPECT_TRUE(f.complete()) << withObstacles;
    if (withObstacles) {
      EXPECT_NEAR(f.car()->transform()->position().z, c.z + 2.2f - 2.1f, 0.3f) << "held at the wall";
    }
    paid[withObstacles] = f.Key(keys::TotalCash);
  }
  EXPECT_EQ(paid[0], 100);
  EXPECT_EQ(paid[1], paid[0]);
}

TEST(ParkingBay, CornerAndEndFlagsFollowTheCarAndNeverEndTheMission) {
  ParkingFixture f;
  f.Start();
  ParkingManager& r = *f.bay().record;
  auto flags = [&] { return std::vector<bool>{r.t0, r.t1, r.t2, r.t3, r.tFront, r.tBack}; };
  const std::vector<bool> none(6, false), all(6, true);
  EXPECT_EQ(flags(), none);
  f.PutCar({0, 0, 0});  // the car (1.8 x 4.2 m) covers every corner and both ends
  f.t.Frames(3);
  EXPECT_EQ(flags(), all);
  f.PutCar({0, 0, 2.5f});  // pulled forward: the back end and back corners are free
  f.t.Frames(3);
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, false, false, true, false}));
  f.PutCar({0, 0, -15});
  f.t.Frames(3);
  EXPECT_EQ(flags(), none);
  EXPECT_FALSE(f.complete());
  EXPECT_EQ(r.CollisionScore0, 3);
  EXPECT_EQ(r.CollisionScore3, 0);
  EXPECT_FALSE(r.isFinish || r.FinisheD);
  // A corner number outside 1..4 names no flag.
  EXPECT_EQ(r.Corner(0), nullptr);
  EXPECT_EQ(r.Corner(5), nullptr);
}

}  // namespace
}  // namespace tv::test
