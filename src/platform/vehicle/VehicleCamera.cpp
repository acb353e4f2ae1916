/*
 * Places this object's transform around the target car late in each frame and sets the child
 * Camera's field of view to suit. ChangeCamera, StartAnimationView and ReturnFromSpeedCameraView
 * only change state, which OnLateFrame reads on its next run. While inStartAnimation is set, the
 * orbit overrides cameraMode; when it ends, previousMode_ is restored.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/FieldOfViewHolder.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

void VehicleCamera::RegisterOperations() {
  Op("ChangeCamera", static_cast<void (VehicleCamera::*)()>(&VehicleCamera::ChangeCamera));
  Op("StartAnimationView", &VehicleCamera::StartAnimationView);
  Op("ReturnFromSpeedCameraView", &VehicleCamera::ReturnFromSpeedCameraView);
}

// A playerCar set here wins over the scene manager's active vehicle. With neither, the result is
// null and the camera stays where it is.
VehicleController* VehicleCamera::Target() const {
  if (auto* c = playerCar.get()) return c;
  if (auto* m = VehicleSceneManager::instance.get()) return m->activePlayerVehicle.get();
  return nullptr;
}

Camera* VehicleCamera::GetCamera() const { return GetComponentInChildren<Camera>(true); }

void VehicleCamera::ChangeCamera() {
  int next = (cameraMode + 1) % 6;
  // Without a cinematic camera that mode would show the TPS view, so the cycle steps over it.
  if (next == CINEMATIC && !cinematicCamera) next = TOP;
  ChangeCamera(next);
}

void VehicleCamera::ChangeCamera(int mode) {
  if (mode < TPS || mode > TOP) {
    log().Warningf("VehicleCamera: no camera mode {}", mode);
    return;
  }
  cameraMode = mode;
  inStartAnimation = false;
}

void VehicleCamera::StartAnimationView() {
  // A repeated call must not save the cinematic mode or a running orbit as the one to return to.
  if (!inStartAnimation && cameraMode != CINEMATIC) previousMode_ = cameraMode;
  if (cinematicCamera) {
    cameraMode = CINEMATIC;
    inStartAnimation = false;
    return;
  }
  inStartAnimation = true;
  animationTime_ = 0;
}

void VehicleCamera::ReturnFromSpeedCameraView() {
  inStartAnimation = false;
  cameraMode = previousMode_;
}

void VehicleCamera::OnLateFrame() {
  VehicleController* car = Target();
  if (!car) return;
  Transform* self = transform();
  Transform* ct = car->transform();
  float dt = std::max(time().deltaTime(), 0.0f);
  glm::vec3 carPos = ct->position();
  glm::quat carRot = ct->rotation();
  glm::vec3 fwd = carRot * glm::vec3(0, 0, 1);
  glm::vec3 flat = glm::vec3(fwd.x, 0, fwd.z);
  // A car pointing straight up or down has no flat heading, and normalizing a zero vector would
  // give NaN.
  flat = glm::length(flat) > 1e-3f ? glm::normalize(flat) : glm::vec3(0, 0, 1);
  Camera* cam = GetCamera();
  float fov = TPSMinFOV;

  if (inStartAnimation) {
    animationTime_ += dt;
    // The angle runs from 0 to pi, a half circle from 6 m in front of the car to 6 m behind it.
    // The 0.1 floor prevents division by zero.
    float a = animationTime_ / std::max(startAnimationSeconds, 0.1f) * 3.14159265f;
    glm::vec3 offset = glm::angleAxis(a, glm::vec3(0, 1, 0)) * (flat * 6.0f) + glm::vec3(0, 1.5f, 0);
    self->SetPosition(carPos + offset);
    self->LookAt(carPos + glm::vec3(0, 0.6f, 0));
    if (animationTime_ >= startAnimationSeconds) {
      inStartAnimation = false;
      cameraMode = previousMode_;
    }
    if (cam) cam->fieldOfView = TPSMinFOV;
    return;
  }
  switch (cameraMode) {
    case CINEMATIC:
      if (Transform* cc = cinematicCamera.get()) {
        self->SetPosition(cc->position());
        self->LookAt(carPos + glm::vec3(0, 0.6f, 0));
        fov = cinematicFov ? cinematicFov->fieldOfView : 60.0f;
        break;
      }
      [[fallthrough]];
    case TPS: {
      glm::vec3 want = carPos - flat * TPSDistance + glm::vec3(0, TPSHeight, 0);
      // Exponential smoothing covers the same share of the gap per second at any frame rate: a
      // follow speed of 5 and a 0.02 s frame give about 0.095.
      float k = 1 - std::exp(-TPSFollowSpeed * dt);
      glm::vec3 p = self->position();
      if (glm::length(p - want) > 50) p = want;  // first frame or a respawn: no long glide
      self->SetPosition(p + (want - p) * k);
      self->LookAt(carPos + glm::vec3(0, 0.8f, 0));
      // Reversing widens the view too; 100 km/h is halfway between the two limits, and it stops
      // widening at 200.
      float s = std::clamp(std::abs(car->speed) / 200.0f, 0.0f, 1.0f);
      fov = TPSMinFOV + (TPSMaxFOV - TPSMinFOV) * s;
      break;
    }
    case FPS:
      self->SetPosition(ct->TransformPoint({0, 1.1f, 0.1f}));
      self->SetRotation(carRot);
      fov = 65;
      break;
    case WHEEL:
      self->SetPosition(ct->TransformPoint({-1.1f, 0.4f, 1.0f}));
      self->SetRotation(carRot);
      fov = 60;
      break;
    case FIXED:
      // Only the rotation changes, so the camera watches from wherever the previous mode left it.
      self->LookAt(carPos);
      fov = 50;
      break;
    case TOP:
      self->SetPosition(carPos + glm::vec3(0, TopHeight, 0));
      // By default glm points -Z along the given direction, while forward here is +Z, so passing
      // up makes the camera look down, with the car's heading at the top of the picture.
      self->SetRotation(glm::quatLookAt(glm::vec3(0, 1, 0), flat));
      fov = 60;
      break;
  }
  if (cam) cam->fieldOfView = fov;
}

}  // namespace tv
