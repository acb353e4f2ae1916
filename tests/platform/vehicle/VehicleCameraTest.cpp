// Vehicle camera modes and views, and the scene manager's player vehicle.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/vehicle/CarScene.h"

namespace tv {
namespace {

using test::CarScene;

struct CameraScene : CarScene {
  VehicleSceneManager* manager;
  VehicleCamera* cam;
  Camera* lens;
  CameraScene() {
    manager = world.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
    manager->RegisterPlayerVehicle(car);
    car->externalController = true;
    GameObject* rig = world.CreateObject("PlayerCamera");
    cam = rig->AddComponent<VehicleCamera>();
    lens = world.CreateObject("Camera", rig->transform())->AddComponent<Camera>();
  }
};

TEST(VehicleCamera, ChaseFollowsThePlayerVehicleFromBehind) {
  CameraScene s;
  EXPECT_EQ(VehicleSceneManager::instance.get(), s.manager);
  EXPECT_EQ(s.manager->activePlayerVehicle.get(), s.car);
  s.car->throttleInput = 1;
  s.Drive(3);
  glm::vec3 car = s.carObject->transform()->position();
  glm::vec3 camPos = s.cam->transform()->position();
  glm::vec3 toCar = car - camPos;
  EXPECT_LT(camPos.z, car.z) << "behind the car (it drives along +Z)";
  EXPECT_LT(glm::length(toCar), 15);
  EXPECT_GT(glm::dot(glm::normalize(toCar), s.cam->transform()->forward()), 0.95f) << "looking at it";
  EXPECT_GT(s.lens->fieldOfView, s.cam->TPSMinFOV) << "wider at speed";
}

TEST(VehicleCamera, CinematicModeAndTheSpeedCameraViewRoundTrip) {
  CameraScene s;
  s.cam->ChangeCamera(VehicleCamera::TOP);
  // Without a cinematic camera the start-animation view is an orbit that ends in the old mode.
  s.cam->StartAnimationView();
  EXPECT_TRUE(s.cam->inStartAnimation);
  s.Seconds(s.cam->startAnimationSeconds + 0.2);
  EXPECT_FALSE(s.cam->inStartAnimation);
  EXPECT_EQ(s.cam->cameraMode, VehicleCamera::TOP);
  // With one it cuts to cinematic (4), shows the holder's field of view, and returns on request.
  GameObject* pivot = s.world.CreateObject("CinematicCameraSystem");
  pivot->transform()->SetLocalPosition({20, 5, 0});
  s.cam->cinematicCamera = pivot->transform();
  s.cam->cinematicFov = pivot->AddComponent<FieldOfViewHolder>();
  s.cam->cinematicFov->fieldOfView = 40;
  s.cam->StartAnimationView();
  EXPECT_EQ(s.cam->cameraMode, 4);
  s.Frames(1);
  EXPECT_FLOAT_EQ(s.lens->fieldOfView, 40);
  EXPECT_NEAR(s.cam->transform()->position().x, 20, 1e-4);
  s.cam->ReturnFromSpeedCameraView();
  EXPECT_EQ(s.cam->cameraMode, VehicleCamera::TOP);
  s.cam->ChangeCamera(17);
  EXPECT_EQ(s.cam->cameraMode, VehicleCamera::TOP) << "an unknown mode is refused";
}

TEST(VehicleSceneManager, ForgetsDestroyedVehicles) {
  CameraScene s;
  s.world.Destroy(s.carObject);
  s.Frames(1);
  EXPECT_FALSE(s.manager->activePlayerVehicle);
  EXPECT_TRUE(s.manager->allVehicles.empty());
  s.Frames(2);  // the camera copes with no target
}

}  // namespace
}  // namespace tv
