// Traffic coming up behind a car standing in its lane, as the player parks one: each of the
// garage's cars as the game builds it (the low ones' bodies end well below a traffic car's
// bonnet), parked on its handbrake in the middle of the lane or towards either side of it. The
// traffic car stops short of it and never touches it, whether it then waits or goes round.
#include <gtest/gtest.h>

#include "content/CarModels.h"
#include "content/Catalogue.h"
#include "platform/io/AssetFolder.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/vehicle/vehicle.h"

namespace tv::test {
namespace {

// Counts the traffic cars that touch the object it is on.
struct Touches : Component {
  int count = 0;
  void OnCollisionEnter(const Collision& c) override {
    if (c.gameObject && c.gameObject->GetComponent<TrafficCar>()) ++count;
  }
};

TEST(TrafficBehindAStandingCar, StopsShortOfEveryGarageCarAndNeverPushesIt) {
  PhysicsScene s;
  s.engine.time().SetFixedDeltaTime(1.0f / 50.0f);
  s.Box("Ground", {75, -1, 0}, {300, 2, 60});
  auto* net = s.world.CreateObject("RoadNetwork")->AddComponent<RoadNetwork>();
  net->laneOffset = 3;  // the city's roads
  net->AddNode({0, 0, 0});
  net->AddNode({150, 0, 0});
  AssetFolder assets{TV_ASSETS_DIR};
  content::Catalogue catalogue = content::LoadCatalogue(assets, s.engine.log());
  content::BuiltGarage garage = content::BuildGarage(s.world, catalogue);
  ASSERT_GE(garage.garage->Cars.size(), 6u);

  const glm::vec3 d = net->LaneDirection(0, 1), right = glm::cross(d, glm::vec3(0, 1, 0));
  const glm::quat along = glm::quatLookAt(-d, glm::vec3(0, 1, 0));
  // -1: a traffic car standing there, as one broken down would.
  std::vector<int> cars{-1};
  for (int i = 0; i < int(garage.garage->Cars.size()); ++i) cars.push_back(i);
  for (int index : cars)
    for (float aside : {0.0f, 0.8f, -0.8f}) {  // m right of the lane's middle
      const char* name = index < 0 ? "traffic car" : catalogue.cars[size_t(index)].record.VehicleName.c_str();
      SCOPED_TRACE(testing::Message() << name << ", " << aside << " m aside");
      glm::vec3 at = net->LanePoint(0, 1, 0.55f) + right * aside;
      GameObject* standing;
      if (index < 0) {
        VehicleBlueprint bp;
        bp.visuals = false;
        standing = BuildVehicle(s.world, bp, at + glm::vec3(0, 0.7f, 0), along);
      } else {
        standing = s.world.Instantiate(*garage.garage->Cars[size_t(index)]);
        standing->transform()->SetPosition(at + glm::vec3(0, 0.05f, 0));
        standing->transform()->SetRotation(along);
        standing->SetActive(true);
      }
      auto* parked = standing->GetComponent<VehicleController>();
      parked->SetParked(false);
      parked->externalController = true;
      parked->handbrakeInput = 1;
      auto* touches = standing->AddComponent<Touches>();
      s.Seconds(1);  // settled on its wheels
      const glm::vec3 settled = standing->transform()->position();

      // At the top of the traffic's cruising speeds, 70 m behind it.
      VehicleBlueprint bp;
      bp.visuals = false;
      GameObject* o = BuildVehicle(s.world, bp, net->LanePoint(0, 1, 0.08f) + glm::vec3(0, 0.7f, 0), along);
      auto* tc = o->AddComponent<TrafficCar>();
      tc->fromNode = 0;
      tc->toNode = 1;
      tc->cruiseKmh = 50;
      o->GetComponent<Rigidbody>()->SetVelocity(d * (50 / 3.6f));
      bool stoppedShort = false;
      for (int i = 0; i < 14 * 60; ++i) {
        s.Frames(1);
        glm::vec3 p = o->transform()->position();
        if (!tc->passing && std::abs(o->GetComponent<VehicleController>()->speed) < 1 && glm::dot(settled - p, d) > 0)
          stoppedShort = true;
      }
      EXPECT_EQ(touches->count, 0) << "the traffic car ran into it";
      EXPECT_LT(glm::distance(standing->transform()->position(), settled), 0.1f) << "m it was shoved";
      EXPECT_TRUE(stoppedShort) << "came to a stop behind it";
      s.world.DestroyImmediate(o);
      s.world.DestroyImmediate(standing);
    }
}

}  // namespace
}  // namespace tv::test
