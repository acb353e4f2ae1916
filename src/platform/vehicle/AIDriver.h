#pragma once
// Drives a VehicleController: towards a moving target (the police chase) or along a path of
// waypoints. It steers at the aim point, slows for the corner ahead, steers away from walls
// found by three forward casts and brakes when something is close ahead.
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class VehicleController;

class AIDriver : public Component {
 public:
  enum class Mode { FollowTarget, FollowPath };
  Mode mode = Mode::FollowTarget;
  Ref<Transform> target;                   // followed in FollowTarget
  Ref<Transform> chased;                   // a car the casts never count as an obstacle (null: target's)
  std::vector<Ref<Transform>> waypoints;   // driven in order in FollowPath (looping)
  bool loopPath = true;
  bool drive = true;                       // false: coast to a stop (a chase not started yet)
  float maxSpeed = 120;                    // km/h the driver aims for on a straight
  float cornerSpeedAt90 = 35;              // km/h for a right-angle turn ahead
  float waypointRadius = 6;                // m: a waypoint counts as reached
  float stopDistance = 4;                  // m from the target: brake to a stop
  float sensorLength = 18;                 // m of the centre cast; the side casts are 2/3 of it
  int obstacleMask = -1;                   // layers the casts see (bits); -1: every layer
  // m/s² (0: off). Set, it steers along the arc through the aim point and never asks for a turn
  // tighter than this much sideways grip allows at the car's speed: at speed a small correction
  // is a small turn of the wheel, so the car does not spin. Off, it steers in proportion to the
  // angle to the aim.
  float lateralGrip = 0;

  int currentWaypoint = 0;
  float wantedSpeed = 0;                   // km/h chosen this step
  bool obstacleAhead = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  void RegisterOperations() override;
  void Drive(float dt);  // one decision: writes the controller's inputs

 private:
  float GripSteer(const VehicleController& car, float heading, float dist, float avoid, float* used);
  VehicleController* car_ = nullptr;
  int avoidSide_ = 0;  // +1 right, -1 left while going round an obstacle
  float stuckTime_ = 0, reverseTime_ = 0;
  float wheelBase_ = 0;  // m, front to rear axle (0: not measured yet)
};

}  // namespace tv
