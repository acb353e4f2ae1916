#pragma once
// The camera that follows the player's car. Modes by number: chase = 0, driver = 1, wheel = 2,
// fixed = 3, cinematic = 4, top = 5. The start-animation view orbits the car (or cuts to the
// cinematic camera when one is set); the speed-camera view returns to the mode before it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class VehicleController;
class FieldOfViewHolder;
class Camera;

class VehicleCamera : public Component {
 public:
  enum CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5 };

  Ref<VehicleController> playerCar;  // null: follows the scene manager's player vehicle
  int cameraMode = TPS;
  float TPSDistance = 6.5f, TPSHeight = 2.0f;  // m behind and above
  float TPSFollowSpeed = 6;                    // 1/s, how fast the camera catches up
  float TPSMinFOV = 55, TPSMaxFOV = 72;        // widens with speed
  float TopHeight = 25;
  bool useOcclusionCulling = true;             // passed on to the camera below, where supported
  Ref<Transform> cinematicCamera;              // a camera pivot placed around the track
  Ref<FieldOfViewHolder> cinematicFov;         // its field of view
  float startAnimationSeconds = 3;             // orbit of the start-animation view
  bool inStartAnimation = false;

  void ChangeCamera();                  // next mode (cinematic only when a cinematic camera exists)
  void ChangeCamera(int mode);
  void StartAnimationView();            // the intro / success view
  void ReturnFromSpeedCameraView();     // back to the mode before the last start-animation view
  Camera* GetCamera() const;            // the camera below this object

  void RegisterOperations() override;
  void OnLateFrame() override;

 private:
  VehicleController* Target() const;
  int previousMode_ = TPS;
  float animationTime_ = 0;
  glm::vec3 velocity_{0};
};

}  // namespace tv
