#pragma once
// An AI car of the town's traffic: drives its lane of the road graph from junction to junction,
// picks a random road at each one, waits at red signals, gives way to oncoming cars before
// turning left across them, and keeps its distance to whatever is ahead by a forward cast. Through
// a junction it follows an arc tangent to both lanes, so a turn neither cuts the kerb's corner nor
// the oncoming lanes. Knocked off its line against something it cannot pass, it backs off and
// steers back; one that stays stuck is put back on a free lane where the player does not see it.
// Writes the inputs of the VehicleController on its object.
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tv {

class Collider;
class RoadNetwork;
class VehicleController;

class TrafficCar : public Component {
 public:
  int fromNode = 0, toNode = 1;
  float cruiseKmh = 45;
  float turnKmh = 16;           // through a junction where the road turns
  float lookAhead = 7;          // m along the lane the car steers at
  // m before a junction's centre where the car waits at red: far enough back that a car turning
  // left from the cross road into its road passes clear of its front.
  float stopLine = 12;
  float keepDistance = 6;       // m of gap kept to the car ahead at standstill
  float sensorLength = 22;      // m of the forward cast
  // m above the car's centre (about 0.6 m above the road): below the top of the lowest car's body
  // and above the kerbs.
  float sensorHeight = -0.15f;
  float sensorSpread = 0.85f;   // m either side of the middle ray to the outer two (about the body's edges)
  float touchHoldSeconds = 1;   // stood still after a car touching its front has parted
  float maxSteerDegrees = 35;
  // Beyond this distance from the player's car the forward cast runs every other step (the gap
  // in between is the last one less the road covered since): out there no one sees the difference.
  float fullRateWithinMetres = 80;
  float yieldSeconds = 4.5f;    // an oncoming car this near its junction is let through first
  // Arcs through a junction, tangent to both lanes. A left turn's is tight enough that two cars
  // turning left from opposite sides pass each other clear; a right turn's keeps off the kerb.
  float leftTurnRadius = 5;
  float rightTurnRadius = 5;
  float turnLookAhead = 4;      // m along the path the car steers at inside an arc
  // rad of wheel (about) per m off the line, against drifting wide in an arc: only while the car
  // runs along its line and for the first metre off it (further off, the point ahead brings it back).
  float crossTrackGain = 0.3f;
  float wheelBase = 2.8f;       // m between the axles, for the steering geometry
  float stuckSeconds = 1.5f;    // stood with nothing to wait for this long: back off and retry
  float reverseSeconds = 3;     // longest a back-off lasts
  float respawnSeconds = 10;    // stuck this long: put back on a free lane once out of sight
  float hiddenBeyondMetres = 60;  // out of sight: this far from the player's car and out of view
  // Going round something standing in the lane (a parked or broken-down car, the player's): after
  // waiting behind it this long, when the oncoming lane is clear this far ahead, at this pace, back
  // in lane this far past it. Never in the last stretch before a junction, nor round a queue.
  float passAfterSeconds = 4;
  float passClearMetres = 80;
  float passKmh = 18;
  float passBeyondMetres = 8;

  float wantedKmh = 0;          // chosen this step
  bool waitingAtSignal = false;
  bool blockedAhead = false;
  bool givingWay = false;       // waiting for oncoming cars before a left turn
  bool recovering = false;      // backing off an obstacle
  bool passing = false;         // going round something standing in its lane, on the oncoming one
  int respawns = 0;             // times put back on a free lane

  ~TrafficCar() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;
  void RegisterOperations() override;
  // The road taken after `toNode` (normally chosen at random 16 m before it).
  void PlanNext(int node) { nextNode_ = node; }
  int plannedNext() const { return nextNode_; }
  // The line the car means to drive, as ground points (x, z) a metre or so apart in the turns:
  // the turn it may still be in, its lane, the turn ahead once chosen and the next road's lane.
  struct Line {
    std::vector<glm::vec2> points;
    std::vector<float> at;                     // metres along the line to each point
    std::vector<std::pair<float, float>> arcs;  // where each turn's arc starts and ends, m along
  };
  Line Path(RoadNetwork& net) const;

 private:
  void Arrive(RoadNetwork& net);
  bool TurnsLeft(RoadNetwork& net) const;
  bool OncomingTraffic(RoadNetwork& net) const;
  bool JunctionTaken(RoadNetwork& net) const;
  bool OncomingLaneClear(RoadNetwork& net, float along, float until) const;
  Line PassingPath(RoadNetwork& net, float along) const;
  struct Track {
    float wheel = 0;      // rad to steer, positive right
    float offLine = 0;    // m from the line (at least 10 when facing well across it)
    float facing = 1;     // cosine between the car's heading and the line's
    float lineLeft = 0;   // sine of the same: positive when the line heads left of the car
    float toArc = 1e9f;   // m to the next turn's arc (0 in it)
    glm::vec2 ahead{0};   // the point of the line a sensor's length ahead
  };
  Track Steer(const Line& line, glm::vec3 p, glm::vec3 f) const;
  bool Seen(glm::vec3 p) const;
  bool Respawn(RoadNetwork& net);
  // Onto the lane of the road nearest to `p`, the way `f` faces.
  void TakeRoadAt(RoadNetwork& net, glm::vec3 p, glm::vec3 f);
  void StartOnRoad(int a, int b);  // from junction a to b, with nothing of the last road kept
  // Forgets what it sensed, waited for, planned and was recovering from on its road.
  void ResetDriving();
  static inline std::vector<TrafficCar*> driving_;  // every enabled car, for giving way
  VehicleController* car_ = nullptr;
  int nextNode_ = -1;
  int prevNode_ = -1;          // the junction behind: the car may still be in its turn
  // Path() for the junctions and lane width it was made for: it changes only at a junction.
  Line line_;
  std::array<float, 8> lineFor_{-9, -9, -9, -9, -9, -9, -9, -9};
  // The forward cast's last result, for the steps that skip it.
  bool sensed_ = false, sensedMoving_ = false;
  bool sensedWaits_ = false;  // what is ahead is a car queued or waiting itself: no passing it
  float sensedDistance_ = 0;
  // What the two outer rays met, for the steps that cast only the middle one.
  struct Sensed {
    bool met = false, moving = false, waits = false;
    float distance = 0;
  };
  Sensed sideSensed_;
  bool sideTurn_ = false;
  // Cars touching the front of this one: it stops, whatever the casts saw, rather than push them.
  std::vector<Ref<Collider>> touchingAhead_;
  float touchHeld_ = 0;  // s the car still stands for a touch that has parted
  std::optional<glm::vec3> placedFrom_;  // where the last step left it (kept while disabled)
  unsigned steps_ = 0;
  unsigned order_ = 0;  // when the car joined the traffic: of two equals, the earlier goes first
  float stuckFor_ = 0, reverseFor_ = 0, lostFor_ = 0, respawnTryAt_ = 0;
  float reverseSteer_ = 0;  // chosen when the back-off starts: which way the nose must swing
  glm::vec3 reverseFrom_{0};
  float waitedBehind_ = 0;      // s standing behind something in the lane
  float passFrom_ = 0, passUntil_ = 0;  // m along the road: where the pass pulls out and ends
  // Stood at the line giving way through a green: it may turn in the all-red that follows, as
  // drivers waiting in the junction do, and from then on is committed.
  bool turnWaited_ = false, goOnClearance_ = false;
};

}  // namespace tv
