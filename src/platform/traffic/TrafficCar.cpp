#include "platform/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

void TrafficCar::RegisterOperations() {
  Field("fromNode", &TrafficCar::fromNode);
  Field("toNode", &TrafficCar::toNode);
  Field("cruiseKmh", &TrafficCar::cruiseKmh);
  Field("turnKmh", &TrafficCar::turnKmh);
  Field("lookAhead", &TrafficCar::lookAhead);
  Field("stopLine", &TrafficCar::stopLine);
  Field("keepDistance", &TrafficCar::keepDistance);
  Field("sensorLength", &TrafficCar::sensorLength);
  Field("maxSteerDegrees", &TrafficCar::maxSteerDegrees);
  Field("fullRateWithinMetres", &TrafficCar::fullRateWithinMetres);
  Field("wantedKmh", &TrafficCar::wantedKmh);
  Field("waitingAtSignal", &TrafficCar::waitingAtSignal);
  Field("blockedAhead", &TrafficCar::blockedAhead);
  Field("yieldSeconds", &TrafficCar::yieldSeconds);
  Field("givingWay", &TrafficCar::givingWay);
}

void TrafficCar::OnEnable() {
  car_ = gameObject()->GetComponent<VehicleController>();
  if (car_) {
    car_->externalController = true;
    // Calm drivers: the aids keep a car that brakes or accelerates in a turn on its line.
    car_->TCS = car_->ESP = car_->ABS = true;
  }
  nextNode_ = -1;
  sensed_ = false;
  if (std::find(driving_.begin(), driving_.end(), this) == driving_.end()) driving_.push_back(this);
  // Neighbours in spawn order skip on alternate steps, so the casts spread evenly.
  static unsigned spread = 0;
  steps_ = spread++;
}

void TrafficCar::OnDisable() { std::erase(driving_, this); }
// A world torn down does not disable its objects first.
TrafficCar::~TrafficCar() { std::erase(driving_, this); }

bool TrafficCar::TurnsLeft(RoadNetwork& net) const {
  if (nextNode_ < 0 || nextNode_ == fromNode) return false;
  glm::vec3 d = net.LaneDirection(fromNode, toNode), d2 = net.LaneDirection(toNode, nextNode_);
  return glm::dot(d2, glm::cross(glm::vec3(0, 1, 0), d)) < -0.5f;
}

// A car coming the other way to the same junction (or just through it), other than one turning
// left itself: opposite left turns pass each other, and waiting for each other would be for ever.
bool TrafficCar::OncomingTraffic(RoadNetwork& net) const {
  glm::vec3 d = net.LaneDirection(fromNode, toNode), centre = net.nodes[toNode];
  int n = int(net.nodes.size());
  for (TrafficCar* o : driving_) {
    if (o == this || o->fromNode < 0 || o->toNode < 0 || o->fromNode >= n || o->toNode >= n || o->fromNode == o->toNode)
      continue;
    glm::vec3 p = o->transform()->position();
    float gap = glm::length(glm::vec2(p.x - centre.x, p.z - centre.z));
    if (o->toNode == toNode) {
      if (glm::dot(net.LaneDirection(o->fromNode, o->toNode), d) > -0.7f || o->TurnsLeft(net)) continue;
      // One standing back in a queue is not coming yet.
      float v = o->car_ ? std::abs(o->car_->speed) / 3.6f : 0;
      bool standing = v < 0.5f && gap > stopLine + 2;
      if (!o->waitingAtSignal && !standing && (gap < stopLine + 2 || gap < v * yieldSeconds)) return true;
    } else if (o->fromNode == toNode && gap < net.laneOffset + 6) {
      // Still crossing: heading where this car came from, or into the road it turns into.
      if (o->toNode == fromNode || o->toNode == nextNode_) return true;
    }
  }
  return false;
}

void TrafficCar::Arrive(RoadNetwork& net) {
  int next = nextNode_ >= 0 ? nextNode_ : net.NextNode(toNode, fromNode, GameRandom::Value());
  fromNode = toNode;
  toNode = next;
  nextNode_ = -1;
}

void TrafficCar::OnPhysicsStep() {
  RoadNetwork* net = RoadNetwork::instance.get();
  if (!car_ || !net || net->nodes.size() < 2) return;
  int n = int(net->nodes.size());
  if (fromNode < 0 || fromNode >= n || toNode < 0 || toNode >= n || fromNode == toNode) return;
  Transform* t = transform();
  glm::vec3 p = t->position(), f = t->forward();
  f.y = 0;
  f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);

  glm::vec3 a = net->nodes[fromNode], b = net->nodes[toNode];
  glm::vec3 d = net->LaneDirection(fromNode, toNode);
  float length = glm::length(glm::vec2(b.x - a.x, b.z - a.z));
  float along = glm::dot(p - a, d);
  float toGo = length - along;
  // Chosen well before the stop line: a car that turns left must know in time to give way there.
  if (nextNode_ < 0 && toGo < stopLine + 30) nextNode_ = net->NextNode(toNode, fromNode, GameRandom::Value());
  if (toGo < net->laneOffset + 1.5f) {
    Arrive(*net);
    return;
  }

  // Aim along the lane; near the end, round the corner onto the next road's lane.
  glm::vec3 aim;
  // A longer look ahead at speed keeps the steering from swinging about the lane.
  float aimAlong = along + lookAhead + 0.5f * std::max(0.0f, car_->speed / 3.6f);
  bool turning = false;
  if (aimAlong < length - net->laneOffset || nextNode_ < 0) {
    aim = net->LanePoint(fromNode, toNode, std::clamp(aimAlong / std::max(length, 1e-3f), 0.0f, 1.0f));
  } else {
    glm::vec3 d2 = net->LaneDirection(toNode, nextNode_);
    turning = glm::dot(d, d2) < 0.7f;
    float beyond = aimAlong - (length - net->laneOffset);
    aim = net->nodes[toNode] + glm::cross(glm::vec3(0, 1, 0), d2) * net->laneOffset + d2 * (net->laneOffset + beyond);
  }
  glm::vec3 to = aim - p;
  to.y = 0;
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), f);
  float heading = std::atan2(glm::dot(to, right), glm::dot(to, f));  // positive: aim is to the right
  car_->steerInput = std::clamp(heading / glm::radians(maxSteerDegrees), -1.0f, 1.0f);

  wantedKmh = cruiseKmh;
  // Slow down ahead of a turn, so the car comes round on its lane.
  if (turning) wantedKmh = std::min(wantedKmh, turnKmh);
  else if (nextNode_ >= 0 && glm::dot(d, net->LaneDirection(toNode, nextNode_)) < 0.7f)
    wantedKmh = std::min(wantedKmh, turnKmh + std::max(0.0f, toGo - 14) * 1.0f);
  waitingAtSignal = false;
  double now = engine().time().time();
  if (toGo > stopLine - 3 && toGo < stopLine + 18 && !net->Green(toNode, fromNode, now)) {
    waitingAtSignal = true;
    wantedKmh = std::min(wantedKmh, std::max(0.0f, (toGo - stopLine) * 2.5f));
  }
  givingWay = false;
  if (toGo > stopLine - 3 && toGo < stopLine + 18 && TurnsLeft(*net) && OncomingTraffic(*net)) {
    givingWay = true;
    wantedKmh = std::min(wantedKmh, std::max(0.0f, (toGo - stopLine) * 2.5f));
  }
  blockedAhead = false;
  bool fullRate = true;
  if (VehicleSceneManager* vsm = VehicleSceneManager::instance.get())
    if (VehicleController* player = vsm->currentVehicle())
      fullRate = glm::distance(player->transform()->position(), p) <= fullRateWithinMetres;
  bool cast = fullRate || (++steps_ & 1u) == 0;
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  if (cast && physics) {
    RaycastHit hit;
    glm::vec3 origin = p + f * 2.6f + glm::vec3(0, 0.4f, 0);
    sensed_ = physics->Raycast(origin, f, sensorLength, &hit, kAllLayers, QueryTriggers::Ignore, car_->rigid());
    sensedDistance_ = hit.distance;
    sensedMoving_ = sensed_ && hit.rigidbody && !hit.rigidbody->isKinematic;
  } else if (sensed_) {
    // As if what was ahead stood still: the gap shrinks by this car's own travel.
    sensedDistance_ -= std::max(0.0f, car_->speed / 3.6f) * time().deltaTime();
  }
  if (physics && sensed_) {
    // Static scenery straight ahead is the road's edge in a bend: only moving things count.
    if (sensedMoving_ || sensedDistance_ < keepDistance) {
      blockedAhead = true;
      wantedKmh = std::min(wantedKmh, std::max(0.0f, (sensedDistance_ - keepDistance) * 2.2f));
    }
  }
  float kmh = car_->speed;
  float err = wantedKmh - kmh;
  car_->handbrakeInput = 0;
  if (wantedKmh < 0.5f && kmh < 2) {
    // Held on the handbrake: the foot brake at a standstill would select reverse.
    car_->throttleInput = 0;
    car_->brakeInput = 0;
    car_->handbrakeInput = 1;
  } else if (err > 0) {
    float cap = std::abs(car_->steerInput) > 0.4f ? 0.35f : 0.8f;
    car_->throttleInput = std::clamp(err / 20.0f, 0.1f, cap);
    car_->brakeInput = 0;
  } else {
    car_->throttleInput = 0;
    car_->brakeInput = kmh > 3 ? std::clamp(-err / 15.0f, 0.0f, 1.0f) : 0.0f;
  }
}

}  // namespace tv
