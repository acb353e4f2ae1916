#pragma once
// A plain orbit camera: the garage camera's drag, zoom and idle rotation around `target`, with
// no resting position, glides or field-of-view easing.
#include "game/garage/OrbitStep.h"
#include "platform/core/Component.h"

namespace tv {

class DragMouseOrbitAutomated : public Component {
 public:
  Ref<Transform> target;
  float distance = 7;
  float dragSpeed = 5;
  float AudtoRotateSpeed = 20;
  float yMinLimit = 1, yMaxLimit = 20;
  float distanceMin = 5, distanceMax = 10;
  float smoothTime = 10;
  int Layermask = 0;
  float rotationYAxis = 0, rotationXAxis = 0;
  float velocityX = 0, velocityY = 0;
  bool isAuomated = true;
  bool ClockwiseRotation = true;
  bool dragging = false;
  garage::PointerEdges pointer;

  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace tv
