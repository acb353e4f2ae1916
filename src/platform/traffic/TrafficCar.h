#pragma once
// An AI car of the town's traffic: drives its lane of the road graph from junction to junction,
// picks a random road at each one, waits at red signals, and keeps its distance to whatever is
// ahead by a forward cast. Writes the inputs of the VehicleController on its object.
#include "platform/core/Component.h"

namespace tv {

class RoadNetwork;
class VehicleController;

class TrafficCar : public Component {
 public:
  int fromNode = 0, toNode = 1;
  float cruiseKmh = 45;
  float turnKmh = 16;           // through a junction where the road turns
  float lookAhead = 7;          // m along the lane the car steers at
  float stopLine = 10;          // m before a junction's centre where the car waits at red
  float keepDistance = 6;       // m of gap kept to the car ahead at standstill
  float sensorLength = 22;      // m of the forward cast
  float maxSteerDegrees = 35;
  // Beyond this distance from the player's car the forward cast runs every other step (the gap
  // in between is the last one less the road covered since): out there no one sees the difference.
  float fullRateWithinMetres = 80;

  float wantedKmh = 0;          // chosen this step
  bool waitingAtSignal = false;
  bool blockedAhead = false;

  void OnEnable() override;
  void OnPhysicsStep() override;
  void RegisterOperations() override;

 private:
  void Arrive(RoadNetwork& net);
  VehicleController* car_ = nullptr;
  int nextNode_ = -1;
  // The forward cast's last result, for the steps that skip it.
  bool sensed_ = false, sensedMoving_ = false;
  float sensedDistance_ = 0;
  unsigned steps_ = 0;
};

}  // namespace tv
