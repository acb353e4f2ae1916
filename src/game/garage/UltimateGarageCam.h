#pragma once
// The garage camera: orbits the car on show on its own, follows pointer drags and zoom within
// limits, glides to focus points and back, and eases its field of view to what the menu asks.
#include <glm/glm.hpp>

#include "game/garage/OrbitStep.h"
#include "platform/core/Component.h"
#include "platform/render/Camera.h"

namespace tv {

class UltimateGarageCam : public Component {
 public:
  Ref<Transform> MainTarget;       // orbit centre
  Ref<Transform> DefaultPosition;  // resting position; follows the camera while free orbiting
  float distance = 7;
  float dragSpeed = 3;
  float AutoRotateSpeed = 20;
  float yMinLimit = 1, yMaxLimit = 20;  // degrees
  float distanceMin = 5, distanceMax = 10;
  float smoothTime = 20;
  int Layermask = 0;
  float rotationYAxis = 0, rotationXAxis = 0;  // degrees
  float velocityX = 0, velocityY = 0;
  bool isAuomated = true;
  bool ClockwiseRotation = true;
  bool lerp = false;  // not used
  float lerpSpeed = 1.5f;
  float startTime = 0;
  Ref<Transform> CurrentTransform, DestinationTransform;
  float angle = 0;  // not used
  float TotalDistance = 0;
  bool IsActive = false;  // not used
  bool StartLerp = false;
  bool CanScroll = true;
  bool isInitialPosition = false;
  bool DefaultAudtomatedValue = false;
  float currentFOV = 0, requiredFOV = 0;
  bool canStartFOV = false;
  float fovSpeed = 1;  // degrees per step
  bool dragging = false;
  garage::PointerEdges pointer;

  inline static Ref<UltimateGarageCam> instance;

  void OnEnable() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void RegisterOperations() override;

  void InitialPosition();
  void CameraLerp(Transform* goal);
  void SwitchFocusPoint(Transform* focus) { MainTarget = focus; }
  void ApplyFOVSettings(float fov) {
    requiredFOV = fov;
    canStartFOV = true;
  }
  static float ClampAngle(float a, float min, float max) { return garage::ClampAngle(a, min, max); }
  void StartFOVLerp();
  void MainCam();

 private:
  Camera* ViewCamera() const;
  void GlideStep();
};

}  // namespace tv
