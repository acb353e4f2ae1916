#include "game/city/PolicePursuer.h"

#include <algorithm>
#include <cmath>

#include "game/city/Gameplay_Handler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

namespace {
constexpr float kJunctionHalf = 7;  // m from a junction's centre to where its lanes begin
constexpr float kCloseUp = 45;      // m: on the player's road and this near, take the slot
constexpr float kHeadOff = 70;      // m: the cutting-off pursuer heads for the junction beyond this
constexpr float kStuckSeconds = 5, kFlippedSeconds = 2;
constexpr float kReplanSeconds = 0.5f;  // s between plans of the way while neither car changes road
constexpr float kUTurnKmh = 14;     // km/h of a turn round in the street, on full lock
// m: the arcs of the turns at a junction from lane to lane. A right turn's arc keeps the car
// clear of the kerb's corner inside it (the lanes 3 m from the centre of 12 m roads); a left
// turn's crosses the junction and stays as far from the kerb inside it.
constexpr float kRightRadius = 4.5f, kLeftRadius = 11;

glm::vec2 XZ(glm::vec3 v) { return {v.x, v.z}; }
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(XZ(a - b)); }
glm::vec2 Unit(glm::vec2 v) { return glm::length(v) > 1e-4f ? glm::normalize(v) : glm::vec2(0, 1); }

// The point `ahead` metres along a polyline from the point of it nearest to `p` (its last point
// beyond the end). With the polyline's running lengths given, `here` is how far along it that
// nearest point lies.
glm::vec3 Along(const std::vector<glm::vec3>& path, glm::vec3 p, float ahead, float* here = nullptr,
                const std::vector<float>* lengths = nullptr) {
  if (path.size() < 2) return path.empty() ? p : path.back();
  size_t seg = 0;
  float best = 1e30f, bestT = 0;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    glm::vec2 s = XZ(path[i]), d = XZ(path[i + 1]) - s;
    float len2 = glm::dot(d, d);
    float t = len2 > 1e-6f ? std::clamp(glm::dot(XZ(p) - s, d) / len2, 0.0f, 1.0f) : 0.0f;
    float dist = glm::length(XZ(p) - (s + d * t));
    if (dist < best) best = dist, seg = i, bestT = t;
  }
  glm::vec3 at = glm::mix(path[seg], path[seg + 1], bestT);
  if (here && lengths) *here = glm::mix((*lengths)[seg], (*lengths)[seg + 1], bestT);
  for (size_t i = seg; i + 1 < path.size(); ++i) {
    glm::vec3 end = path[i + 1];
    float len = Flat(at, end);
    if (ahead <= len) return at + (end - at) * (len > 1e-4f ? ahead / len : 0.0f);
    ahead -= len;
    at = end;
  }
  return path.back();
}

// The point of the lane from `a` to `b` nearest to `p`, `t` clamped to [lo, hi].
glm::vec3 OnLane(const RoadNetwork& net, int a, int b, glm::vec3 p, float lo = 0, float hi = 1) {
  glm::vec2 s = XZ(net.nodes[a]), d = XZ(net.nodes[b]) - s;
  float len2 = glm::dot(d, d);
  float t = len2 > 1e-6f ? glm::dot(XZ(p) - s, d) / len2 : 0.0f;
  return net.LanePoint(a, b, std::clamp(t, lo, hi));
}

// `p`, moved onto the road nearest to it when it lies out beyond the lanes (a car's width inside
// the kerb).
glm::vec3 OnRoad(const RoadNetwork& net, glm::vec3 p) {
  float t = 0;
  int road = net.NearestRoad(p, &t);
  if (road < 0) return p;
  glm::vec3 centre = glm::mix(net.nodes[net.edgeFrom[road]], net.nodes[net.edgeTo[road]], t);
  glm::vec2 off = XZ(p - centre);
  float most = net.laneOffset + 1.2f, len = glm::length(off);
  if (len <= most) return p;
  off *= most / len;
  return {centre.x + off.x, p.y, centre.z + off.y};
}

// Share of a road's length, from either end, taken by the junction there.
float Trim(const RoadNetwork& net, int a, int b) {
  return std::min(0.45f, kJunctionHalf / std::max(Flat(net.nodes[a], net.nodes[b]), 1.0f));
}
}  // namespace

void PolicePursuer::RegisterOperations() {
  Field("chaseSpeed", &PolicePursuer::chaseSpeed);
  Field("turnKmh", &PolicePursuer::turnKmh);
  Field("brakeDecel", &PolicePursuer::brakeDecel);
  Field("turnBackMetres", &PolicePursuer::turnBackMetres);
  Field("cornerGrip", &PolicePursuer::cornerGrip);
  Field("steerGrip", &PolicePursuer::steerGrip);
  Field("slot", &PolicePursuer::slot);
  Field("rejoinMetres", &PolicePursuer::rejoinMetres);
}

GameObject* PolicePursuer::Aim() {
  if (!aim_) {
    // Beside the pursuer's spawn, so it goes with the chase's objects.
    Transform* parent = transform()->parent();
    aim_ = world().CreateObject(gameObject()->name() + "_Aim", parent);
  }
  return aim_.get();
}

void PolicePursuer::Lights(bool on) {
  Transform* bar = transform()->Find("LightBar");
  if (!bar) return;
  // Red and blue in turn, four changes a second; dark while parked.
  bool red = int(time().time() * 4) % 2 == 0;
  if (Transform* r = bar->Find("Red")) r->gameObject()->SetActive(on && red);
  if (Transform* b = bar->Find("Blue")) b->gameObject()->SetActive(on && !red);
  if (on && !lightsOn_)
    if (auto* siren = gameObject()->GetComponent<AudioSource>(); siren && !siren->isPlaying()) siren->Play();
  lightsOn_ = on;
}

void PolicePursuer::OnFrame() {
  auto* ai = gameObject()->GetComponent<AIDriver>();
  if (!ai) return;
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  GameObject* player = h ? h->currentPlayer.get() : nullptr;
  if (!h || !h->CanStartChasing || !player) {
    ai->drive = false;
    Lights(false);
    seenTarget_ = false;
    return;
  }
  Lights(true);
  Chase(player);
}

bool PolicePursuer::Recover(RoadNetwork* net, GameObject* player, float dt) {
  glm::vec3 p = transform()->position();
  // Rocking to and fro against a wall is no way out: only getting well away from the spot is.
  if (Flat(p, stuckFrom_) > 12) stuckFrom_ = p, stuckFor_ = 0;
  // Standing by a player who stands is fine; standing anywhere else is being stuck.
  else if (Flat(p, player->transform()->position()) > 20) stuckFor_ += dt;
  flippedFor_ = transform()->up().y < 0.3f ? flippedFor_ + dt : 0;
  if (stuckFor_ < kStuckSeconds && flippedFor_ < kFlippedSeconds) return false;
  // Back on its wheels in the lane of the road it is on, facing the player's way.
  glm::vec3 at = p + glm::vec3(0, 1, 0);
  glm::vec3 dir = transform()->forward();
  if (net) {
    float s = 0;
    int road = net->NearestRoad(p, &s);
    if (road >= 0) {
      int a = net->edgeFrom[road], b = net->edgeTo[road];
      glm::vec3 q = player->transform()->position();
      if (glm::dot(XZ(q - p), XZ(net->nodes[b] - net->nodes[a])) < 0) std::swap(a, b);
      at = OnLane(*net, a, b, p, Trim(*net, a, b), 1 - Trim(*net, a, b)) + glm::vec3(0, 0.6f, 0);
      dir = net->LaneDirection(a, b);
    }
  }
  world().engine().log().Infof("{}: stuck, put back on the road", gameObject()->name());
  PutAt(at, dir, 0);
  return true;
}

void PolicePursuer::PutAt(glm::vec3 at, glm::vec3 dir, float metresPerSecond) {
  transform()->SetPosition(at);
  transform()->SetRotation(EulerToQuat({0, glm::degrees(std::atan2(dir.x, dir.z)), 0}));
  if (auto* rb = gameObject()->GetComponent<Rigidbody>()) {
    rb->SetVelocity(glm::normalize(glm::vec3(dir.x, 0, dir.z) + glm::vec3(0, 0, 1e-5f)) * metresPerSecond);
    rb->SetAngularVelocity(glm::vec3(0));
  }
  stuckFrom_ = at;
  stuckFor_ = flippedFor_ = lostFor_ = 0;
}

bool PolicePursuer::Rejoin(RoadNetwork* net, GameObject* player, float dt) {
  glm::vec3 p = transform()->position(), q = player->transform()->position();
  lostFor_ = Flat(p, q) > rejoinMetres ? lostFor_ + dt : 0;
  if (!net || rejoinMetres <= 0 || lostFor_ < 2) return false;
  // Out of sight far behind: come back on the player's road, further back than the camera
  // shows, in the player's lane at the player's pace, and chase from there.
  float s = 0;
  int road = net->NearestRoad(q, &s);
  if (road < 0) return false;
  glm::vec3 pf = player->transform()->forward();
  int a = net->edgeFrom[road], b = net->edgeTo[road];
  if (glm::dot(XZ(pf), XZ(net->nodes[b] - net->nodes[a])) < 0) std::swap(a, b), s = 1 - s;
  float len = Flat(net->nodes[a], net->nodes[b]);
  if (slot == 2 && (1 - s) * len > 60) {
    // The one that cuts the player off comes back down a side street of the junction ahead,
    // round the corner where the player cannot see it yet, to wait at its mouth.
    for (int n : net->Neighbours(b)) {
      glm::vec2 side = Unit(XZ(net->nodes[n] - net->nodes[b])), way = Unit(XZ(net->nodes[b] - net->nodes[a]));
      float sideLen = Flat(net->nodes[n], net->nodes[b]);
      if (n == a || std::abs(glm::dot(side, way)) > 0.3f || sideLen < 50) continue;
      glm::vec3 at = net->LanePoint(n, b, 1 - 35 / sideLen);
      bool taken = false;
      for (PolicePursuer* other : world().Registered<PolicePursuer>())
        taken |= other != this && Flat(other->transform()->position(), at) < 12;
      if (taken) continue;
      world().engine().log().Infof("{}: lost the player, rejoins ahead to cut it off", gameObject()->name());
      PutAt({at.x, q.y + 0.3f, at.z}, net->LaneDirection(n, b), 30 / 3.6f);
      return true;
    }
  }
  float back = 30 + 15 * std::clamp(slot, 0, 3);
  float t = s - back / std::max(len, 1.0f);
  int u = a, v = b;
  if (t < Trim(*net, a, b)) {
    // Onto the road before it, the one most straight behind.
    int before = -1;
    float straightest = 2;
    for (int n : net->Neighbours(a)) {
      if (n == b) continue;
      float d = glm::dot(Unit(XZ(net->nodes[n] - net->nodes[a])), Unit(XZ(net->nodes[b] - net->nodes[a])));
      if (d < straightest) straightest = d, before = n;
    }
    if (before < 0) {
      t = Trim(*net, a, b);
    } else {
      float rest = back - s * len, len2 = Flat(net->nodes[before], net->nodes[a]);
      u = before, v = a;
      t = std::max(1 - rest / std::max(len2, 1.0f), Trim(*net, u, v));
    }
  }
  glm::vec3 at = net->LanePoint(u, v, std::min(t, 1 - Trim(*net, u, v)));
  if (Flat(at, q) < 25) return false;  // no room behind the player out of view
  for (PolicePursuer* other : world().Registered<PolicePursuer>())
    if (other != this && Flat(other->transform()->position(), at) < 12) return false;
  float v0 = 0;
  if (auto* rb = player->GetComponent<Rigidbody>()) v0 = glm::length(XZ(rb->velocity()));
  world().engine().log().Infof("{}: lost the player, rejoins behind", gameObject()->name());
  PutAt({at.x, q.y + 0.3f, at.z}, net->LaneDirection(u, v), v0);
  return true;
}

void PolicePursuer::TakeTurns(glm::vec3 q) {
  if (role_ < 0 || (slot != 0 && slot != 1)) role_ = slot;
  if (role_ != 1) return;
  // Left far back (after a spin, or queued behind the others at a turn) the one riding beside
  // could never get past the one behind the player: whichever of the two is well nearer the
  // player rides beside, so a pursuer stays in the camera's view.
  float mine = Flat(transform()->position(), q);
  for (PolicePursuer* other : world().Registered<PolicePursuer>()) {
    if (other == this || (other->role_ < 0 ? other->slot : other->role_) != 0) continue;
    if (Flat(other->transform()->position(), q) > mine + 25) other->role_ = 1, role_ = 0;
    return;
  }
}

void PolicePursuer::Chase(GameObject* player) {
  auto* ai = gameObject()->GetComponent<AIDriver>();
  auto* car = gameObject()->GetComponent<VehicleController>();
  RoadNetwork* net = RoadNetwork::instance.get();
  const float dt = time().deltaTime();
  glm::vec3 p = transform()->position(), q = player->transform()->position();
  glm::vec3 pv(0);
  if (auto* rb = player->GetComponent<Rigidbody>()) pv = rb->velocity();
  const float playerKmh = glm::length(XZ(pv)) * 3.6f;
  const float kmh = car ? std::abs(car->speed) : 0;

  // A jump of the player (a teleport, a restart) is no drive to follow: plan afresh, and turn
  // round at once if that is the short way now.
  if (seenTarget_ && Flat(q, lastTarget_) > glm::length(pv) * dt * 2 + 10) freshPlan_ = 4;
  lastTarget_ = q;
  seenTarget_ = true;
  freshPlan_ = std::max(0.0f, freshPlan_ - dt);
  if (Recover(net, player, dt) || Rejoin(net, player, dt)) return;

  TakeTurns(q);
  ai->chased = nullptr;  // on the way, the player's car is driven round like any other
  ai->mode = AIDriver::Mode::FollowTarget;
  ai->drive = true;
  ai->lateralGrip = steerGrip;
  ai->stopDistance = 0;  // the aim point runs ahead of the car: driven at, never stopped at
  GameObject* aim = Aim();
  ai->target = aim->transform();

  glm::vec2 pf = Unit(XZ(player->transform()->forward()));
  glm::vec3 fwd3(pf.x, 0, pf.y), right3(pf.y, 0, -pf.x);
  glm::vec2 heading = Unit(XZ(transform()->forward()));
  const float top = chaseSpeed;

  // The speed it may have this far from a junction and still go through it at `kmhThere`.
  auto brakeFor = [&](float metres, float kmhThere) {
    float v = kmhThere / 3.6f;
    return std::sqrt(v * v + 2 * brakeDecel * std::max(0.0f, metres - kJunctionHalf)) * 3.6f;
  };
  // Close up (or without roads): hold the slot beside or behind the player at the player's pace.
  float junctionCap = top;
  auto holdSlot = [&]() {
    // Beside the player in the other lane (in view of the player's camera), behind it in its
    // lane, or further back beside.
    float back = role_ == 0 ? 0.0f : role_ == 1 ? -10.0f : -16.0f;
    float side = role_ == 1 ? 0.0f : -3.6f;  // negative: the player's left
    if (role_ == 0) {
      // Another pursuer coming the other way down the player's road, ahead of it: out of its
      // lane and behind the player until it has gone past.
      for (PolicePursuer* other : world().Registered<PolicePursuer>()) {
        if (other == this) continue;
        glm::vec2 rel = XZ(other->transform()->position() - q);
        float lon = glm::dot(rel, pf), lat = glm::dot(rel, glm::vec2(right3.x, right3.z));
        if (lon > -5 && lon < 120 && lat < -1 && lat > -8 && glm::dot(Unit(XZ(other->transform()->forward())), pf) < -0.5f)
          back = -20, side = 0;
      }
    }
    glm::vec3 at = q + fwd3 * back + right3 * side;
    // A player standing askew or at the kerb would put that place on the pavement: it stays on
    // the road, as near to it as the lanes allow.
    if (net) at = OnRoad(*net, at);
    // Its place is beside the player's car, so that car is no obstacle to steer round here.
    ai->chased = player->transform();
    float gap = glm::dot(XZ(at - p), pf);
    glm::vec3 aimAt = at + fwd3 * std::max(8.0f, kmh / 3.6f * 0.6f);
    if (net) aimAt = OnRoad(*net, aimAt);
    aim->transform()->SetPosition({aimAt.x, p.y, aimAt.z});
    // Close up, the driver's quick steering: its place moves with the player's car, and the
    // gentler steering bound by grip lags behind it and swings, changing lanes behind the player.
    ai->lateralGrip = 0;
    // Closing in at most 35 km/h faster than the player: braking hard at a slant spins the car.
    ai->maxSpeed = std::clamp(playerKmh + std::min(3 * gap, 35.0f), 0.0f, junctionCap);
    // Still behind the player's car on the way to its place: not into its back.
    glm::vec2 rel = XZ(p - q);
    float lon = glm::dot(rel, pf), lat = glm::dot(rel, glm::vec2(right3.x, right3.z));
    if (lon < 0 && std::abs(lat) < 2.3f) ai->maxSpeed = std::min(ai->maxSpeed, playerKmh + brakeFor(-lon + kJunctionHalf - 8, 0));
    if (glm::dot(heading, Unit(XZ(aimAt - p))) < 0.5f) ai->maxSpeed = std::min(ai->maxSpeed, turnKmh);
  };
  if (!net || net->NearestRoad(p) < 0) {
    holdSlot();
    return;
  }

  // Cutting off: in a side street of the junction the player drives to, wait at its mouth, lights
  // flashing, until the player has come past; then out and after it.
  if (slot == 2) {
    int r = net->NearestRoad(q), mine = net->NearestRoad(p);
    int pa = net->edgeFrom[r], pb = net->edgeTo[r];
    int ahead = glm::dot(pf, XZ(net->nodes[pb] - net->nodes[pa])) > 0 ? pb : pa;
    glm::vec3 j = net->nodes[ahead];
    int ma = net->edgeFrom[mine], mb = net->edgeTo[mine];
    bool sideStreet = mine != r && (ma == ahead || mb == ahead);
    float toMouth = Flat(p, j), playerTo = glm::dot(XZ(j - q), pf);
    // A player who stands will not come past: then it drives to the player like the others.
    if (sideStreet && playerTo > 3 && playerTo < 250 && playerKmh > 15) {
      int from = ma == ahead ? mb : ma;
      glm::vec3 mouth = net->LanePoint(from, ahead, 1);
      aim->transform()->SetPosition({mouth.x, p.y, mouth.z});
      ai->maxSpeed = std::min(top, brakeFor(toMouth + kJunctionHalf - 12, 0));
      return;
    }
  }
  // Where to: the player, or for the cutting-off slot the junction the player drives to.
  glm::vec3 goal = q;
  bool headOff = false;
  if (slot == 2 && Flat(p, q) > kHeadOff && playerKmh > 20) {
    int r = net->NearestRoad(q);
    int a = net->edgeFrom[r], b = net->edgeTo[r];
    int ahead = glm::dot(XZ(pv), XZ(net->nodes[b] - net->nodes[a])) > 0 ? b : a;
    if (Flat(p, net->nodes[ahead]) > 20) goal = net->nodes[ahead], headOff = true;
  }
  // The way changes when either car reaches another road or the goal does; in between it is
  // planned again only now and then, not every frame.
  float s = 0;
  int road = net->NearestRoad(p, &s), goalRoad = net->NearestRoad(goal);
  replanIn_ -= dt;
  if (road != plannedFrom_ || goalRoad != plannedTo_ || headOff != plannedHeadOff_ || freshPlan_ > 0 || replanIn_ <= 0) {
    // Turning round in the street takes the car over the kerbs: only worth it for a much
    // shorter way, or straight after the player jumped.
    route_ = net->Route(p, goal, transform()->forward(), freshPlan_ > 0 ? 0.0f : turnBackMetres);
    plannedFrom_ = road, plannedTo_ = goalRoad, plannedHeadOff_ = headOff;
    replanIn_ = kReplanSeconds;
  }
  const std::vector<int>& route = route_;
  int a = net->edgeFrom[road], b = net->edgeTo[road];
  int from, to;
  if (!route.empty()) {
    to = route[0];
    from = to == a ? b : a;
  } else {
    to = glm::dot(XZ(goal - p), XZ(net->nodes[b] - net->nodes[a])) >= 0 ? b : a;
    from = to == a ? b : a;
  }
  bool sameRoad = route.empty() && !headOff;
  // Behind the player on its road, the junction ahead is one the player may turn at: no faster
  // there than the player goes, so as to turn after it.
  if (sameRoad) junctionCap = std::min(top, brakeFor(Flat(p, net->nodes[to]), std::max(turnKmh, playerKmh)));
  // Close behind and going the player's way: take the slot. Meeting the player head-on, or with
  // the player turning away at a junction, the lanes lead on.
  if (sameRoad && Flat(p, q) < kCloseUp && glm::dot(heading, pf) > 0.5f && glm::dot(XZ(q - p), pf) > -6) {
    holdSlot();
    return;
  }

  // The lanes of the way, junction to junction, cut across each junction.
  std::vector<int> legs{from, to};
  for (size_t i = 1; i < route.size(); ++i) legs.push_back(route[i]);
  if (!sameRoad) {
    // The last road, from its junction on to the goal.
    int r = goalRoad;
    int last = legs.back();
    int other = net->edgeFrom[r] == last ? net->edgeTo[r] : net->edgeFrom[r];
    if (other != last) legs.push_back(other);
  }
  // The lane lines of the way, joined at each junction by an arc tangent to both lanes: a
  // right turn keeps inside its lane clear of the kerb's corner, a left turn sweeps wider across
  // the junction. Each turn is slowed for to the speed its arc holds with the grip planned on.
  struct Turn {
    float from, radius;  // m along the path where its arc begins; the arc's radius
  };
  std::vector<glm::vec3> path{net->LanePoint(legs[0], legs[1], 0)};
  std::vector<float> along{0};
  std::vector<Turn> turns;
  auto add = [&](glm::vec3 at) {
    along.push_back(along.back() + Flat(path.back(), at));
    path.push_back(at);
  };
  for (size_t i = 1; i + 1 < legs.size(); ++i) {
    int u = legs[i - 1], v = legs[i], w = legs[i + 1];
    glm::vec2 p1 = XZ(net->LanePoint(u, v, 1)), d1 = XZ(net->LaneDirection(u, v));
    glm::vec2 p2 = XZ(net->LanePoint(v, w, 0)), d2 = XZ(net->LaneDirection(v, w));
    float cross = d1.x * d2.y - d1.y * d2.x;
    float y = net->nodes[v].y;
    if (std::abs(cross) < 0.2f) {  // straight on, or round at the junction
      add(net->LanePoint(u, v, 1));
      add(net->LanePoint(v, w, 0));
      if (glm::dot(d1, d2) < 0) turns.push_back({along.back() - 10, kRightRadius});
      continue;
    }
    glm::vec2 d = p2 - p1;
    glm::vec2 c = p1 + d1 * ((d.x * d2.y - d.y * d2.x) / cross);
    float radius = cross < 0 ? kRightRadius : kLeftRadius;  // x-z axes: a negative cross turns right
    float angle = std::acos(std::clamp(glm::dot(d1, d2), -1.0f, 1.0f));
    float tangent = radius * std::tan(angle / 2);
    glm::vec2 start = c - d1 * tangent, n = Unit(d2 - d1 * glm::dot(d1, d2)), centre = start + n * radius;
    add({start.x, y, start.y});
    turns.push_back({along.back(), radius});
    for (int k = 1; k <= 6; ++k) {
      float phi = angle * k / 6;
      glm::vec2 at = centre + radius * (-n * std::cos(phi) + d1 * std::sin(phi));
      add({at.x, y, at.y});
    }
  }
  add(OnLane(*net, legs[legs.size() - 2], legs.back(), goal));
  // Short at turning speed, or the aim on the arc of a right turn pulls the car over the kerb
  // inside it.
  float look = std::clamp(kmh / 3.6f * 0.5f, 5.0f, 30.0f);
  float here = 0;
  glm::vec3 aimAt = Along(path, p, look, &here, &along);
  // Turning round, the lane it wants runs close beside it the other way: an aim point that near
  // and behind reads to the driver as one to back out of, and it would steer the wrong way.
  auto behindNear = [&](glm::vec3 a) { return Flat(a, p) < 10 && glm::dot(heading, XZ(a - p)) < 0; };
  for (float more = 4; behindNear(aimAt) && more <= 16; more += 4) aimAt = Along(path, p, look + more);
  aim->transform()->SetPosition({aimAt.x, p.y, aimAt.z});

  // Slow for each turn still ahead, more the nearer it is; in the turn, no faster than it holds.
  float want = junctionCap;
  for (const Turn& t : turns) {
    if (here > t.from + t.radius * 1.6f) continue;  // through it already
    float kmhThere = std::min(turnKmh, std::sqrt(cornerGrip * t.radius) * 3.6f);
    float v = kmhThere / 3.6f;
    want = std::min(want, std::sqrt(v * v + 2 * brakeDecel * std::max(0.0f, t.from - here)) * 3.6f);
  }
  // Nor into the back of another pursuer ahead in its way (slowing for the same turn, say): a
  // car's length behind it at most, at its pace.
  for (PolicePursuer* other : world().Registered<PolicePursuer>()) {
    if (other == this) continue;
    glm::vec2 rel = XZ(other->transform()->position() - p);
    float lon = glm::dot(rel, heading), lat = std::abs(rel.x * heading.y - rel.y * heading.x);
    if (lon < 3 || lon > 60 || lat > 2.5f) continue;
    auto* theirs = other->gameObject()->GetComponent<VehicleController>();
    float theirKmh = theirs ? std::max(0.0f, theirs->speed) : 0.0f;
    want = std::min(want, theirKmh + brakeFor(lon + kJunctionHalf - 8, 0));
  }
  // Never into the player's car: on its road, stop short of it whichever way it faces.
  if (sameRoad) want = std::min(want, playerKmh + brakeFor(Flat(p, q) + kJunctionHalf - 8, 0));
  // Still turning onto the way it wants: at turning speed, or it swings wide. The way lies
  // behind: first slow down straight on (steering round at speed spins the car), then turn
  // round tightly at walking pace.
  float toAim = glm::dot(heading, Unit(XZ(aimAt - p)));
  if (toAim < 0.866f) want = std::min(want, turnKmh);
  // Not yet straight: pick up speed gently, full throttle on a turned wheel spins the car.
  if (toAim < 0.97f) want = std::min(want, std::max(kmh, kUTurnKmh) + 4);
  if (toAim < 0) {
    want = std::min(want, kUTurnKmh);
    if (kmh > kUTurnKmh + 10) aim->transform()->SetPosition(p + glm::vec3(heading.x, 0, heading.y) * 10.0f);
  }
  ai->maxSpeed = want;
}

}  // namespace tv
