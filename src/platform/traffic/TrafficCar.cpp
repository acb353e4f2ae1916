#include "platform/traffic/TrafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

namespace {

constexpr float kPi = 3.14159265f;
glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }
glm::vec2 RightOf(glm::vec2 d) { return {d.y, -d.x}; }
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }  // > 0: b is left of a
glm::vec2 Rotate(glm::vec2 v, float a) {
  float c = std::cos(a), s = std::sin(a);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// How far a ground point lies from a line of points.
float OffLine(const TrafficCar::Line& line, glm::vec2 q) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < line.points.size(); ++i) {
    glm::vec2 a = line.points[i], ab = line.points[i + 1] - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-8f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, glm::distance(q, a + ab * t));
  }
  return best;
}

// The arc through junction `via` from the lane of the road from `a` onto the lane of the road to
// `b`, tangent to both; nothing when the road runs straight on. A dead end's U-turn is half a
// circle round the junction's centre, lane to lane.
void AppendTurn(RoadNetwork& net, int a, int via, int b, float leftR, float rightR, std::vector<glm::vec2>& out) {
  glm::vec2 d = Flat(net.LaneDirection(a, via)), d2 = Flat(net.LaneDirection(via, b));
  glm::vec2 c = Flat(net.nodes[via]);
  float lane = net.laneOffset, cosT = glm::dot(d, d2);
  if (cosT > 0.97f) return;
  if (cosT < -0.9f) {
    for (int i = 0; i <= 10; ++i) out.push_back(c + Rotate(RightOf(d) * lane, kPi * float(i) / 10));
    return;
  }
  bool left = Cross(d, d2) > 0;
  glm::vec2 p1 = c + RightOf(d) * lane, p2 = c + RightOf(d2) * lane;
  glm::vec2 corner = p1 + d * (Cross(p2 - p1, d2) / Cross(d, d2));
  float theta = std::acos(std::clamp(cosT, -1.0f, 1.0f));
  float r = left ? leftR : rightR;
  glm::vec2 start = corner - d * (r * std::tan(theta / 2));
  glm::vec2 centre = start + (left ? -RightOf(d) : RightOf(d)) * r;
  int steps = std::max(2, int(std::ceil(r * theta)));
  for (int i = 0; i <= steps; ++i) out.push_back(centre + Rotate(start - centre, (left ? theta : -theta) * float(i) / float(steps)));
}

// Whether the way from `a` through `via` on to `b` turns left.
bool LeftTurn(RoadNetwork& net, int a, int via, int b) {
  if (b < 0 || b == a) return false;
  glm::vec3 d = net.LaneDirection(a, via), d2 = net.LaneDirection(via, b);
  return glm::dot(d2, glm::cross(glm::vec3(0, 1, 0), d)) < -0.5f;
}

TrafficCar::Line Measured(std::vector<glm::vec2> pts) {
  TrafficCar::Line line;
  line.points = std::move(pts);
  line.at.assign(line.points.size(), 0);
  for (size_t i = 1; i < line.points.size(); ++i) line.at[i] = line.at[i - 1] + glm::distance(line.points[i - 1], line.points[i]);
  return line;
}

}  // namespace

TrafficCar::Line TrafficCar::Path(RoadNetwork& net) const {
  Line line;
  auto& pts = line.points;
  const int n = int(net.nodes.size());
  auto node = [n](int i) { return i >= 0 && i < n; };
  auto arc = [&](int a, int via, int b) {
    size_t first = pts.size();
    AppendTurn(net, a, via, b, leftTurnRadius, rightTurnRadius, pts);
    return pts.size() > first ? int(first) : -1;
  };
  std::vector<std::pair<int, int>> arcs;  // first and last point of each arc
  if (node(prevNode_) && prevNode_ != fromNode)
    if (int first = arc(prevNode_, fromNode, toNode); first >= 0) arcs.push_back({first, int(pts.size()) - 1});
  if (pts.empty()) pts.push_back(Flat(net.LanePoint(fromNode, toNode, 0)));
  // Back along the way in: a car arrives at a junction before its centre.
  glm::vec2 in = Flat(node(prevNode_) && prevNode_ != fromNode ? net.LaneDirection(prevNode_, fromNode) : net.LaneDirection(fromNode, toNode));
  pts.insert(pts.begin(), pts.front() - in * 10.0f);
  for (auto& [s, e] : arcs) ++s, ++e;
  glm::vec2 onward = Flat(net.LaneDirection(fromNode, toNode));
  int ahead = -1;
  if (node(nextNode_) && nextNode_ != toNode) {
    ahead = arc(fromNode, toNode, nextNode_);
    onward = Flat(net.LaneDirection(toNode, nextNode_));
  }
  if (ahead >= 0) arcs.push_back({ahead, int(pts.size()) - 1});
  else pts.push_back(Flat(net.LanePoint(fromNode, toNode, 1)));
  pts.push_back(pts.back() + onward * 40.0f);
  line.at.assign(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) line.at[i] = line.at[i - 1] + glm::distance(pts[i - 1], pts[i]);
  for (auto [s, e] : arcs) line.arcs.push_back({line.at[s], line.at[e]});
  return line;
}

// Pure pursuit: the wheel angle (radians, positive right) that takes the rear axle on a circle
// through a point of the line ahead. On an arc that circle is the arc itself, so the car keeps its
// lane through the turn instead of cutting across to a point on the next road.
TrafficCar::Track TrafficCar::Steer(const Line& line, glm::vec3 p, glm::vec3 f) const {
  Track track;
  const auto& pts = line.points;
  glm::vec2 q = Flat(p), fwd = Flat(f);
  float best = 1e9f, along = 0;
  glm::vec2 tangent = fwd, nearest = q;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    glm::vec2 ab = pts[i + 1] - pts[i];
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-8f) continue;
    float t = std::clamp(glm::dot(q - pts[i], ab) / len2, 0.0f, 1.0f);
    float dist = glm::distance(q, pts[i] + ab * t);
    if (dist < best)
      best = dist, along = line.at[i] + t * (line.at[i + 1] - line.at[i]), tangent = ab / std::sqrt(len2), nearest = pts[i] + ab * t;
  }
  // Off its line: away from it, or facing well across it.
  track.facing = glm::dot(tangent, fwd);
  track.lineLeft = Cross(fwd, tangent);
  track.offLine = track.facing < 0.8f ? std::max(best, 10.0f) : best;
  float speed = car_ ? std::max(0.0f, car_->speed / 3.6f) : 0.0f;
  // A longer look ahead at speed keeps the steering from swinging about the lane; a short one in
  // the turns keeps the car on the arc.
  float look = lookAhead + 0.5f * speed;
  for (auto [s0, s1] : line.arcs) {
    if (along <= s1) {
      look = std::min(look, turnLookAhead + std::max(0.0f, s0 - along));
      track.toArc = std::min(track.toArc, std::max(0.0f, s0 - along));
    } else {
      look = std::min(look, turnLookAhead + (along - s1));
    }
  }
  auto pointAt = [&](float target) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      if (line.at[i + 1] >= target) {
        float seg = line.at[i + 1] - line.at[i];
        return glm::mix(pts[i], pts[i + 1], seg > 1e-6f ? (target - line.at[i]) / seg : 0.0f);
      }
    return pts.back();
  };
  glm::vec2 aim = pointAt(along + look);
  track.ahead = pointAt(along + 9);
  glm::vec2 rear = q - fwd * (wheelBase * 0.5f);
  glm::vec2 to = aim - rear;
  float ahead = glm::dot(to, fwd), side = glm::dot(to, RightOf(fwd));
  if (ahead <= 0) {  // behind: full lock towards it
    track.wheel = side >= 0 ? 1.0f : -1.0f;
    return track;
  }
  float alpha = std::atan2(side, ahead);
  float l = std::max(glm::length(to), 1.0f);
  track.wheel = std::atan(2 * std::sin(alpha) * wheelBase / l);
  // The tyres slip a little in a tight arc and the car drifts wide: steer back by the drift.
  if (track.facing > 0.9f)
    track.wheel -= std::atan(crossTrackGain * std::clamp(glm::dot(q - nearest, RightOf(tangent)), -1.0f, 1.0f));
  return track;
}

void TrafficCar::RegisterOperations() {
  Field("fromNode", &TrafficCar::fromNode);
  Field("toNode", &TrafficCar::toNode);
  Field("nextNode", &TrafficCar::nextNode_);  // -1: chosen at random on the way
  Field("cruiseKmh", &TrafficCar::cruiseKmh);
  Field("turnKmh", &TrafficCar::turnKmh);
  Field("lookAhead", &TrafficCar::lookAhead);
  Field("stopLine", &TrafficCar::stopLine);
  Field("keepDistance", &TrafficCar::keepDistance);
  Field("sensorLength", &TrafficCar::sensorLength);
  Field("sensorHeight", &TrafficCar::sensorHeight);
  Field("sensorSpread", &TrafficCar::sensorSpread);
  Field("touchHoldSeconds", &TrafficCar::touchHoldSeconds);
  Field("maxSteerDegrees", &TrafficCar::maxSteerDegrees);
  Field("fullRateWithinMetres", &TrafficCar::fullRateWithinMetres);
  Field("wantedKmh", &TrafficCar::wantedKmh);
  Field("waitingAtSignal", &TrafficCar::waitingAtSignal);
  Field("blockedAhead", &TrafficCar::blockedAhead);
  Field("yieldSeconds", &TrafficCar::yieldSeconds);
  Field("givingWay", &TrafficCar::givingWay);
  Field("leftTurnRadius", &TrafficCar::leftTurnRadius);
  Field("rightTurnRadius", &TrafficCar::rightTurnRadius);
  Field("turnLookAhead", &TrafficCar::turnLookAhead);
  Field("wheelBase", &TrafficCar::wheelBase);
  Field("crossTrackGain", &TrafficCar::crossTrackGain);
  Field("stuckSeconds", &TrafficCar::stuckSeconds);
  Field("reverseSeconds", &TrafficCar::reverseSeconds);
  Field("respawnSeconds", &TrafficCar::respawnSeconds);
  Field("hiddenBeyondMetres", &TrafficCar::hiddenBeyondMetres);
  Field("recovering", &TrafficCar::recovering);
  Field("respawns", &TrafficCar::respawns);
  Field("passAfterSeconds", &TrafficCar::passAfterSeconds);
  Field("passClearMetres", &TrafficCar::passClearMetres);
  Field("passKmh", &TrafficCar::passKmh);
  Field("passBeyondMetres", &TrafficCar::passBeyondMetres);
  Field("passing", &TrafficCar::passing);
}

void TrafficCar::OnEnable() {
  car_ = gameObject()->GetComponent<VehicleController>();
  if (car_) {
    car_->externalController = true;
    // Calm drivers: the aids keep a car that brakes or accelerates in a turn on its line.
    car_->TCS = car_->ESP = car_->ABS = true;
  }
  ResetDriving();
  if (std::find(driving_.begin(), driving_.end(), this) == driving_.end()) driving_.push_back(this);
  // Neighbours in spawn order skip on alternate steps, so the casts spread evenly.
  static unsigned spread = 0;
  order_ = spread;
  steps_ = spread++;
}

void TrafficCar::OnDisable() {
  std::erase(driving_, this);
  touchingAhead_.clear();
}

void TrafficCar::OnCollisionEnter(const Collision& c) {
  if (!c.collider || !c.gameObject || !c.gameObject->GetComponent<VehicleController>()) return;
  Transform* t = transform();
  for (const ContactPoint& k : c.contacts)
    if (glm::dot(k.point - t->position(), t->forward()) > 1.2f) {  // at the front, not the flank or the tail
      touchingAhead_.emplace_back(c.collider);
      return;
    }
}

void TrafficCar::OnCollisionExit(const Collision& c) {
  std::erase_if(touchingAhead_, [&](const Ref<Collider>& r) { return !r.get() || r.get() == c.collider; });
}
// A world torn down does not disable its objects first.
TrafficCar::~TrafficCar() { std::erase(driving_, this); }

bool TrafficCar::TurnsLeft(RoadNetwork& net) const { return LeftTurn(net, fromNode, toNode, nextNode_); }

// A car coming the other way to the same junction (or just through it). Opposite left turns cross
// each other's way in the middle: one already in the junction goes first, and of two on their way
// to it the one that joined the traffic first (the same answer seen from both sides).
bool TrafficCar::OncomingTraffic(RoadNetwork& net) const {
  glm::vec3 d = net.LaneDirection(fromNode, toNode), centre = net.nodes[toNode];
  int n = int(net.nodes.size());
  for (TrafficCar* o : driving_) {
    if (o == this || o->fromNode < 0 || o->toNode < 0 || o->fromNode >= n || o->toNode >= n || o->fromNode == o->toNode)
      continue;
    glm::vec3 p = o->transform()->position();
    float gap = glm::length(glm::vec2(p.x - centre.x, p.z - centre.z));
    if (o->toNode == toNode) {
      if (glm::dot(net.LaneDirection(o->fromNode, o->toNode), d) > -0.7f) continue;
      float v = o->car_ ? std::abs(o->car_->speed) / 3.6f : 0;
      // Caught by the red past its stop line, it brakes but rolls on into the junction: not
      // waiting until it has stopped.
      bool rolling = o->waitingAtSignal && v > 1.5f && glm::dot(centre - p, net.LaneDirection(o->fromNode, o->toNode)) < o->stopLine;
      bool waits = o->waitingAtSignal && !rolling;
      if (o->TurnsLeft(net)) {
        bool committed = o->goOnClearance_ || rolling || gap < stopLine - 3;
        bool coming = gap < stopLine + 18 && !waits && o->order_ < order_;
        if (committed || coming) return true;
        continue;
      }
      // One standing back in a queue is not coming yet.
      bool standing = v < 0.5f && gap > stopLine + 2;
      // One turning right into the same road shares its lane with this car's way out: slow as it
      // is, it is let through from further off.
      float horizon = o->nextNode_ >= 0 && o->nextNode_ == nextNode_ ? 2 * yieldSeconds : yieldSeconds;
      if (!waits && !standing && (gap < stopLine + 2 || gap < v * horizon)) return true;
    } else if (o->fromNode == toNode && gap < net.laneOffset + 6) {
      // Still crossing: heading where this car came from, or into the road it turns into, or in
      // its own left turn from the other side.
      if (o->toNode == fromNode || o->toNode == nextNode_) return true;
      if (o->prevNode_ >= 0 && o->prevNode_ < n && o->prevNode_ != fromNode && LeftTurn(net, o->prevNode_, toNode, o->toNode) &&
          glm::dot(net.LaneDirection(o->prevNode_, toNode), d) < -0.7f)
        return true;
    }
  }
  return false;
}

// Whether a car already committed to the junction ahead (past its stop line, or in its turn)
// crosses this car's way or turns into the road it takes: this one waits at its line for it. Only
// cars not yet committed wait, so two never wait for each other.
bool TrafficCar::JunctionTaken(RoadNetwork& net) const {
  glm::vec3 d = net.LaneDirection(fromNode, toNode), centre = net.nodes[toNode];
  const int n = int(net.nodes.size());
  for (TrafficCar* o : driving_) {
    if (o == this || o->fromNode < 0 || o->toNode < 0 || o->fromNode >= n || o->toNode >= n || o->fromNode == o->toNode)
      continue;
    glm::vec3 p = o->transform()->position();
    float gap = glm::length(glm::vec2(p.x - centre.x, p.z - centre.z));
    int from = -1, next = -1;
    if (o->toNode == toNode && o->fromNode != fromNode && (o->goOnClearance_ || gap < stopLine - 3)) {
      from = o->fromNode, next = o->nextNode_;
    } else if (o->fromNode == toNode && o->prevNode_ >= 0 && o->prevNode_ < n && o->prevNode_ != fromNode &&
               o->toNode != fromNode && gap < net.laneOffset + 6) {
      from = o->prevNode_, next = o->toNode;  // arrived, still in its turn
    } else {
      continue;
    }
    if (glm::dot(net.LaneDirection(from, toNode), d) < -0.7f) {
      // The oncoming stream: only its left turns cross this car's way or take its exit.
      if (!LeftTurn(net, from, toNode, next)) continue;
    }
    return true;  // oncoming and turning left across, or from a cross road (it took the all-red)
  }
  return false;
}

// Whether the oncoming lane is free for a pass from `along` to `until` (m along this road): no
// car on it or about to turn into it, and nothing in it the cast along it meets.
bool TrafficCar::OncomingLaneClear(RoadNetwork& net, float along, float until) const {
  glm::vec3 a = net.nodes[fromNode], d = net.LaneDirection(fromNode, toNode);
  float length = glm::length(glm::vec2(net.nodes[toNode].x - a.x, net.nodes[toNode].z - a.z));
  const int n = int(net.nodes.size());
  for (TrafficCar* o : driving_) {
    if (o == this || o->fromNode < 0 || o->toNode < 0 || o->fromNode >= n || o->toNode >= n) continue;
    float at = glm::dot(o->transform()->position() - a, d);
    bool onIt = o->fromNode == toNode && o->toNode == fromNode;
    bool turningIn = o->toNode == toNode && o->nextNode_ == fromNode && until + passClearMetres > length;
    if ((onIt && at > along - 5 && at < until + passClearMetres) || turningIn) return false;
  }
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  if (!physics) return true;
  glm::vec3 side = -glm::cross(glm::vec3(0, 1, 0), d) * (2 * net.laneOffset);
  glm::vec3 origin = transform()->position() + side + glm::vec3(0, sensorHeight, 0);
  RaycastHit hit;
  return !physics->Raycast(origin, d, std::max(1.0f, until - along), &hit, kAllLayers, QueryTriggers::Ignore, car_->rigid());
}

// The line of a pass: out into the oncoming lane before the rear of what stands ahead, along it
// to `passUntil_`, and back into the lane.
TrafficCar::Line TrafficCar::PassingPath(RoadNetwork& net, float along) const {
  glm::vec3 a = net.nodes[fromNode], d = net.LaneDirection(fromNode, toNode);
  glm::vec2 lane = Flat(net.LanePoint(fromNode, toNode, 0)), dir = Flat(d), out = -RightOf(dir) * (2 * net.laneOffset);
  float length = glm::length(glm::vec2(net.nodes[toNode].x - a.x, net.nodes[toNode].z - a.z));
  auto at = [&](float m) { return lane + dir * m; };
  Line line = Measured({at(along - 10), at(passFrom_), at(passFrom_ + 7) + out, at(passUntil_) + out, at(passUntil_ + 9),
                        at(std::max(length, passUntil_ + 10)), at(std::max(length, passUntil_ + 10) + 40)});
  // Tracked closely, as the turns are: a long look ahead would cut the corner at the rear of what
  // it goes round.
  line.arcs = {{line.at[1], line.at[2]}, {line.at[3], line.at[4]}};
  return line;
}

void TrafficCar::Arrive(RoadNetwork& net) {
  int next = nextNode_ >= 0 ? nextNode_ : net.NextNode(toNode, fromNode, GameRandom::Value());
  prevNode_ = fromNode;
  fromNode = toNode;
  toNode = next;
  nextNode_ = -1;
  turnWaited_ = goOnClearance_ = passing = false;
  waitedBehind_ = 0;
}


void TrafficCar::TakeRoadAt(RoadNetwork& net, glm::vec3 p, glm::vec3 f) {
  int k = net.NearestRoad(p);
  if (k < 0) return;
  int a = net.edgeFrom[size_t(k)], b = net.edgeTo[size_t(k)];
  if (glm::dot(f, net.LaneDirection(a, b)) < 0) std::swap(a, b);
  if (a != fromNode || b != toNode) StartOnRoad(a, b);
}

void TrafficCar::StartOnRoad(int a, int b) {
  fromNode = a;
  toNode = b;
  if (car_) car_->reversing = false;
  ResetDriving();
}

void TrafficCar::ResetDriving() {
  nextNode_ = prevNode_ = -1;
  recovering = passing = turnWaited_ = goOnClearance_ = false;
  waitedBehind_ = 0;
  stuckFor_ = reverseFor_ = lostFor_ = respawnTryAt_ = 0;
  sensed_ = sensedWaits_ = false;
  sideSensed_ = {};
  touchingAhead_.clear();
  touchHeld_ = 0;
}

// Whether the player could see a car at `p`: near the player's car, or in front of a camera with
// nothing solid between.
bool TrafficCar::Seen(glm::vec3 p) const {
  if (VehicleSceneManager* vsm = VehicleSceneManager::instance.get())
    if (VehicleController* player = vsm->currentVehicle())
      if (glm::distance(player->transform()->position(), p) < hiddenBeyondMetres) return true;
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  for (Camera* cam : const_cast<TrafficCar*>(this)->world().Registered<Camera>()) {
    glm::vec3 eye = cam->transform()->position(), to = p + glm::vec3(0, 1, 0) - eye;
    float dist = glm::length(to);
    if (dist < 1e-3f) return true;
    if (dist > cam->farClip || glm::dot(to / dist, cam->transform()->forward()) < 0.34f) continue;  // outside 70° of its view
    RaycastHit hit;
    bool blocked = physics && physics->Raycast(eye, to / dist, dist - 3, &hit, kAllLayers, QueryTriggers::Ignore) && !hit.rigidbody;
    if (!blocked) return true;
  }
  return false;
}

// Puts the car on a lane out of the player's sight, at least 20 m from every other car; false
// when no such place turned up.
bool TrafficCar::Respawn(RoadNetwork& net) {
  const int n = int(net.nodes.size());
  size_t roads = std::min(net.edgeFrom.size(), net.edgeTo.size());
  if (roads == 0) return false;
  for (int tries = 0; tries < 40; ++tries) {
    size_t k = size_t(GameRandom::Range(0, int(roads)));
    int a = net.edgeFrom[k], b = net.edgeTo[k];
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) continue;
    if (GameRandom::Value() < 0.5f) std::swap(a, b);
    float length = glm::distance(Flat(net.nodes[a]), Flat(net.nodes[b]));
    if (length < 33) continue;
    float along = GameRandom::Range(15.0f, length - 18);
    glm::vec3 q = net.LanePoint(a, b, along / length);
    bool clear = true;
    for (TrafficCar* o : driving_)
      if (o != this && glm::distance(Flat(o->transform()->position()), Flat(q)) < 20) clear = false;
    if (!clear || Seen(q)) continue;
    transform()->SetPosition(q + glm::vec3(0, 0.7f, 0));
    transform()->SetRotation(glm::quatLookAt(-net.LaneDirection(a, b), glm::vec3(0, 1, 0)));
    if (Rigidbody* rb = car_->rigid()) {
      rb->SetVelocity(glm::vec3(0));
      rb->SetAngularVelocity(glm::vec3(0));
    }
    StartOnRoad(a, b);
    placedFrom_ = q;
    ++respawns;
    log().Infof("TrafficCar: {} was stuck; back on the road from junction {} to {}", gameObject()->name(), a, b);
    return true;
  }
  return false;
}

void TrafficCar::OnPhysicsStep() {
  RoadNetwork* net = RoadNetwork::instance.get();
  if (!car_ || !net || net->nodes.size() < 2) return;
  int n = int(net->nodes.size());
  if (fromNode < 0 || fromNode >= n || toNode < 0 || toNode >= n || fromNode == toNode) return;
  const float dt = time().deltaTime();
  Transform* t = transform();
  glm::vec3 p = t->position(), f = t->forward();
  f.y = 0;
  f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0, 0, 1);

  // Moved further in a step than any car drives (put down somewhere by a script): it drives on
  // from the road it now stands on, the way it faces, not the one it was taken from.
  if (placedFrom_ && glm::distance(Flat(p), Flat(*placedFrom_)) > 3) TakeRoadAt(*net, p, f);
  placedFrom_ = p;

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

  if (passing && (along > passUntil_ + 8 || toGo < stopLine)) passing = false;
  std::array<float, 8> key{float(prevNode_), float(fromNode), float(toNode), float(nextNode_), net->laneOffset, leftTurnRadius, rightTurnRadius,
                           passing ? passUntil_ : -1};
  if (key != lineFor_) line_ = passing ? PassingPath(*net, along) : Path(*net), lineFor_ = key;
  const Line& line = line_;
  Track track = Steer(line, p, f);
  const float wheel = track.wheel, offLine = track.offLine, toArc = track.toArc;
  float kmh = car_->speed;
  float lock = car_->maxSteerAngle + (car_->highSpeedSteerAngle - car_->maxSteerAngle) * std::clamp(std::abs(kmh) / 200.0f, 0.0f, 1.0f);
  float limit = std::min(maxSteerDegrees, lock) / std::max(lock, 1.0f);
  car_->steerInput = std::clamp(glm::degrees(wheel) / std::max(lock, 1.0f), -limit, limit);

  wantedKmh = cruiseKmh;
  // Slow down ahead of a turn, so the car comes round on its arc.
  if (toArc < 1e8f) wantedKmh = std::min(wantedKmh, turnKmh + std::max(0.0f, toArc - 4) * 1.0f);
  if (passing) wantedKmh = std::min(wantedKmh, passKmh);
  waitingAtSignal = false;
  double now = engine().time().time();
  const bool approaching = toGo > stopLine - 3 && toGo < stopLine + 18;
  const bool turnsLeft = approaching && TurnsLeft(*net);
  const bool green = net->Green(toNode, fromNode, now);
  // A left-turner that waited at its line through the green goes in the all-red after it, once
  // the oncoming cars have stopped.
  if (approaching && !green && turnWaited_ && !goOnClearance_ && net->Green(toNode, fromNode, now - net->clearSeconds) &&
      !OncomingTraffic(*net))
    goOnClearance_ = true;
  if (approaching && !green && !goOnClearance_) {
    waitingAtSignal = true;
    wantedKmh = std::min(wantedKmh, std::max(0.0f, (toGo - stopLine) * 2.5f));
  }
  givingWay = false;
  if (turnsLeft && !goOnClearance_ && OncomingTraffic(*net)) {
    givingWay = true;
    if (green && toGo < stopLine + 3) turnWaited_ = true;
  }
  // Into the junction only when no car already in it crosses this one's way.
  if (approaching && !goOnClearance_ && !givingWay && !waitingAtSignal && JunctionTaken(*net)) givingWay = true;
  if (givingWay) wantedKmh = std::min(wantedKmh, std::max(0.0f, (toGo - stopLine) * 2.5f));
  blockedAhead = false;
  bool fullRate = true;
  if (VehicleSceneManager* vsm = VehicleSceneManager::instance.get())
    if (VehicleController* player = vsm->currentVehicle())
      fullRate = glm::distance(player->transform()->position(), p) <= fullRateWithinMetres;
  bool cast = fullRate || (++steps_ & 1u) == 0;
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  if (cast && physics) {
    glm::vec3 origin = p + f * 2.6f + glm::vec3(0, sensorHeight, 0);
    // The rays set off at the nose, not at the point distances are measured from: one starting
    // inside a car that stands right against the bumper would not meet it.
    constexpr float kBack = 0.6f;
    // In a turn the cast looks round it, along the line, not straight across the other lanes.
    glm::vec3 look = f;
    if (track.toArc < 6 && track.offLine < 1.5f) {
      glm::vec3 to(track.ahead.x - origin.x, 0, track.ahead.y - origin.z);
      if (glm::dot(to, f) > 0.5f) look = glm::normalize(to);
    }
    // Three rays across the car's width, low enough to meet a low car's body: one ray down the
    // middle slips past a car standing off-centre, and at bonnet height over a sports car. The
    // middle one every time, the two along the body's edges every other time (what they met comes
    // closer by the car's own travel in between): they find what stands off-centre, and that is
    // not going anywhere fast.
    sideTurn_ = !sideTurn_;
    const int count = sideTurn_ ? 3 : 1;
    glm::vec3 across = glm::cross(look, glm::vec3(0, 1, 0)) * sensorSpread, start = origin - look * kBack;
    PhysicsWorld::Ray rays[3] = {{start, look, sensorLength + kBack}, {start - across, look, sensorLength + kBack},
                                 {start + across, look, sensorLength + kBack}};
    RaycastHit hits[3];
    bool met[3];
    physics->RaycastNearby(rays, count, hits, met, QueryTriggers::Ignore, car_->rigid());
    auto seen = [&](int i) {
      Sensed s;
      // What stands beside the line (a car waiting in the cross road, seen across a bend) is not
      // in the way; on the line or straight in front of the bumper it is.
      if (!met[i] || (hits[i].distance > keepDistance * 0.5f + kBack && OffLine(line, Flat(hits[i].point)) > 2.2f)) return s;
      s.met = true;
      s.distance = std::max(0.0f, hits[i].distance - kBack);
      if (Rigidbody* rb = hits[i].rigidbody) {
        s.moving = !rb->isKinematic;
        if (auto* ahead = rb->gameObject()->GetComponent<TrafficCar>())
          s.waits = ahead->waitingAtSignal || ahead->givingWay || ahead->blockedAhead || ahead->passing;
      }
      return s;
    };
    if (sideTurn_) {
      Sensed left = seen(1), right = seen(2);
      sideSensed_ = !right.met || (left.met && left.distance < right.distance) ? left : right;
    } else if (sideSensed_.met) {
      sideSensed_.distance -= std::max(0.0f, kmh / 3.6f) * dt;
    }
    Sensed best = seen(0);
    if (sideSensed_.met && (!best.met || sideSensed_.distance < best.distance)) best = sideSensed_;
    sensed_ = best.met;
    sensedDistance_ = best.distance;
    sensedMoving_ = best.moving;
    sensedWaits_ = best.waits;
  } else if (sensed_) {
    // As if what was ahead stood still: the gap shrinks by this car's own travel.
    sensedDistance_ -= std::max(0.0f, kmh / 3.6f) * dt;
    if (sideSensed_.met) sideSensed_.distance -= std::max(0.0f, kmh / 3.6f) * dt;
  }
  if (physics && sensed_) {
    // Static scenery straight ahead is the road's edge in a bend: only moving things count.
    if (sensedMoving_ || sensedDistance_ < keepDistance) {
      blockedAhead = true;
      wantedKmh = std::min(wantedKmh, std::max(0.0f, (sensedDistance_ - keepDistance) * 2.2f));
    }
  }
  // A collider gone without a parting report is no longer touched.
  std::erase_if(touchingAhead_, [](const Ref<Collider>& r) { return !r.get(); });
  // Held a moment past the parting too: bodies that bump part and touch again, and a car that
  // drove on at each parting would push in fits and starts.
  touchHeld_ = touchingAhead_.empty() ? std::max(0.0f, touchHeld_ - dt) : touchHoldSeconds;
  if (touchHeld_ > 0) {
    blockedAhead = true;
    wantedKmh = 0;
  }

  // Stuck: standing with nothing to wait for, facing scenery it cannot pass, knocked off its line
  // against another car, or on its side. A queue behind a car on the lane is no reason.
  bool upright = t->up().y > 0.5f;
  bool standing = std::abs(kmh) < 1.5f;
  // Behind something standing in the lane, on its line and facing along it: waiting to pass it,
  // not stuck.
  bool behindInLane = blockedAhead && offLine < 1.5f && track.facing > 0.95f;
  bool queued = blockedAhead && offLine < 1.5f && (sensedMoving_ || behindInLane);
  bool stuck = !upright || (standing && !waitingAtSignal && !givingWay && !queued && (blockedAhead || wantedKmh > 2));
  // Lost from its first back-off (or on its side) until it is on its way again; waiting at a
  // signal meanwhile does not count.
  if (kmh > 12 && offLine < 2) lostFor_ = respawnTryAt_ = 0;
  else if (!upright || recovering || (lostFor_ > 0 && !waitingAtSignal && !givingWay)) lostFor_ += dt;
  // Once a second at most: while the player watches, or no lane is free, the looks add up.
  if (lostFor_ > respawnSeconds && lostFor_ >= respawnTryAt_) {
    respawnTryAt_ = lostFor_ + 1;
    if (!Seen(p) && Respawn(*net)) return;
  }
  if (recovering) {
    reverseFor_ += dt;
    RaycastHit hit;
    bool behind = physics && physics->Raycast(p - f * 2.4f + glm::vec3(0, sensorHeight, 0), -f, 1.5f, &hit, kAllLayers,
                                              QueryTriggers::Ignore, car_->rigid());
    // Far enough back once facing along the line again.
    bool turned = track.facing > 0.9f && glm::distance(Flat(p), Flat(reverseFrom_)) > 2;
    if (reverseFor_ > reverseSeconds || glm::distance(Flat(p), Flat(reverseFrom_)) > 6 || behind || turned) {
      recovering = car_->reversing = false;
      stuckFor_ = 0;
    } else {
      car_->reversing = true;
      car_->steerInput = reverseSteer_;
      car_->throttleInput = kmh > -8 ? 0.3f : 0.0f;
      car_->brakeInput = car_->handbrakeInput = 0;
      return;
    }
  }
  if (kmh < -1) {
    // Still rolling back from a back-off: stop before driving on, the steering is for going ahead.
    car_->throttleInput = car_->handbrakeInput = 0;
    car_->brakeInput = 1;
    return;
  }
  // Something stands in the lane for a while, and not in a queue: round it on the oncoming lane.
  waitedBehind_ = standing && behindInLane && !sensedWaits_ && !waitingAtSignal && !givingWay && !passing ? waitedBehind_ + dt : 0;
  if (waitedBehind_ > passAfterSeconds) {
    float from = along + 2.6f + sensedDistance_;  // the rear of what is in the way
    float until = from + 4.5f + passBeyondMetres;
    if (until + 9 < length - stopLine - 6 && OncomingLaneClear(*net, along, until)) {
      passing = true;
      passFrom_ = along;
      passUntil_ = until;
      waitedBehind_ = 0;
    }
  }
  stuckFor_ = stuck && upright ? stuckFor_ + dt : 0;
  if (stuckFor_ > stuckSeconds) {
    recovering = true;
    reverseFor_ = 0;
    reverseFrom_ = p;
    stuckFor_ = 0;
    // Backing off with the wheels turned away from the line swings the nose towards it.
    reverseSteer_ = track.lineLeft > 0.05f ? 1.0f : track.lineLeft < -0.05f ? -1.0f : 0.0f;
  }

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
    if (touchHeld_ > 0) car_->brakeInput = 1;  // hard, against the car it touches
  }
}

}  // namespace tv
