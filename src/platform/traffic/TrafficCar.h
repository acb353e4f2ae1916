#pragma once
// An AI car of the town's traffic: drives its lane of the road graph from junction to junction,
// picks a random road at each one, waits at red signals, gives way to oncoming cars before
// turning left across them, and keeps its distance to whatever is ahead by a forward cast. Writes the inputs of the VehicleController on its object.
#include <vector>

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
  // m before a junction's centre where the car waits at red: far enough back that a car turning
  // left from the cross road, cutting the corner, passes clear of its front.
  float stopLine = 12;
  float keepDistance = 6;       // m of gap kept to the car ahead at standstill
  float sensorLength = 22;      // m of the forward cast
  float maxSteerDegrees = 35;
  // Beyond this distance from the player's car the forward cast runs every other step (the gap
  // in between is the last one less the road covered since): out there no one sees the difference.
  float fullRateWithinMetres = 80;
  float yieldSeconds = 4.5f;    // an oncoming car this near its junction is let through first

  float wantedKmh = 0;          // chosen this step
  bool waitingAtSignal = false;
  bool blockedAhead = false;
  bool givingWay = false;       // waiting for oncoming cars before a left turn

  ~TrafficCar() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  void RegisterOperations() override;
  // The road taken after `toNode` (normally chosen at random 16 m before it).
  void PlanNext(int node) { nextNode_ = node; }

 private:
  void Arrive(RoadNetwork& net);
  bool TurnsLeft(RoadNetwork& net) const;
  bool OncomingTraffic(RoadNetwork& net) const;
  static inline std::vector<TrafficCar*> driving_;  // every enabled car, for giving way
  VehicleController* car_ = nullptr;
  int nextNode_ = -1;
  // The forward cast's last result, for the steps that skip it.
  bool sensed_ = false, sensedMoving_ = false;
  float sensedDistance_ = 0;
  unsigned steps_ = 0;
};

}  // namespace tv
