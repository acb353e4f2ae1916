// The catalogue's car models are drivable cars: each one, with the city set-up from its own
// record, reaches and holds its record's top speed on flat ground.
#include <gtest/gtest.h>

#include "content/CarModels.h"
#include "content/Catalogue.h"
#include "game/city/VehicleHandling.h"
#include "game/data/VehicleDataManager.h"
#include "platform/io/AssetFolder.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/render/Mesh.h"
#include "platform/vehicle/vehicle.h"

namespace tv {
namespace {

struct Track : test::PhysicsScene {
  Track() {
    engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    GameObject* g = world.CreateObject("Ground");
    g->transform()->SetLocalPosition({0, 0, 2900});
    auto* mc = g->AddComponent<MeshCollider>();
    mc->sharedMesh = Mesh::Plane(400, 6000);
  }
  void Steps(int n) {
    int64_t target = physics.stepCount() + n;
    while (physics.stepCount() < target) Frames(1);
  }
};

TEST(CatalogueCars, EachReachesAndHoldsItsTopSpeedWithTheCitySetUp) {
  Track t;
  AssetFolder assets{TV_ASSETS_DIR};
  content::Catalogue catalogue = content::LoadCatalogue(assets, t.engine.log());
  ASSERT_EQ(catalogue.cars.size(), 6u);
  content::BuiltGarage garage = content::BuildGarage(t.world, catalogue);

  // All cars side by side, 12 m apart, full throttle.
  std::vector<VehicleController*> cars;
  for (size_t i = 0; i < garage.garage->Cars.size(); ++i) {
    GameObject* car = t.world.Instantiate(*garage.garage->Cars[i]);
    car->transform()->SetLocalPosition({-30.0f + 12.0f * float(i), 0.3f, 0});
    car->SetActive(true);
    auto* vc = car->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr) << car->name();
    vc->SetParked(false);
    vc->externalController = true;
    auto* manager = car->GetComponent<VehicleDataManager>();
    ASSERT_TRUE(manager && manager->data) << car->name();
    game::VehicleHandling::UpdateVehicle_Physics_City(*vc, *manager->data);
    vc->throttleInput = 1;
    cars.push_back(vc);
  }
  // A copy on show (menu, garage) stays parked where it was put, with no ground under it.
  GameObject* shown = t.world.Instantiate(*garage.garage->Cars[0]);
  shown->transform()->SetLocalPosition({100, 5, 0});
  shown->SetActive(true);

  // The fastest needs about 25 s; then ten seconds of holding it.
  t.Steps(40 * 50);
  std::vector<float> lo(cars.size(), 1e9f), hi(cars.size(), 0);
  for (int s = 0; s < 100; ++s) {
    t.Steps(5);
    for (size_t i = 0; i < cars.size(); ++i) {
      lo[i] = std::min(lo[i], cars[i]->speed);
      hi[i] = std::max(hi[i], cars[i]->speed);
    }
  }
  for (size_t i = 0; i < cars.size(); ++i) {
    float top = float(catalogue.cars[i].record.TopSpeed);
    SCOPED_TRACE(catalogue.cars[i].record.VehicleName);
    EXPECT_EQ(cars[i]->maxSpeed, top);
    EXPECT_GT(lo[i], top - 2);
    EXPECT_LT(hi[i], top + 2);
    // Still on its line: nothing tipped it or turned it aside.
    EXPECT_NEAR(cars[i]->transform()->position().x, -30.0f + 12.0f * float(i), 1.0f);
  }
  EXPECT_EQ(shown->transform()->position(), glm::vec3(100, 5, 0));
}

}  // namespace
}  // namespace tv
