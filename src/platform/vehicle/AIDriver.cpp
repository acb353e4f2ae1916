#include "platform/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

void AIDriver::RegisterOperations() {
  Field("mode", &AIDriver::mode);
  Field("target", &AIDriver::target);
  Field("chased", &AIDriver::chased);
  Field("waypoints", &AIDriver::waypoints);
  Field("loopPath", &AIDriver::loopPath);
  Field("drive", &AIDriver::drive);
  Field("maxSpeed", &AIDriver::maxSpeed);
  Field("cornerSpeedAt90", &AIDriver::cornerSpeedAt90);
  Field("waypointRadius", &AIDriver::waypointRadius);
  Field("stopDistance", &AIDriver::stopDistance);
  Field("sensorLength", &AIDriver::sensorLength);
  Field("obstacleMask", &AIDriver::obstacleMask);
  Field("lateralGrip", &AIDriver::lateralGrip);
  Field("currentWaypoint", &AIDriver::currentWaypoint);
  Field("wantedSpeed", &AIDriver::wantedSpeed);
  Field("obstacleAhead", &AIDriver::obstacleAhead);
}

void AIDriver::OnEnable() {
  car_ = GetComponent<VehicleController>();
  if (car_) car_->externalController = true;
}

void AIDriver::OnDisable() {
  if (car_) car_->externalController = false;
}

void AIDriver::OnPhysicsStep() { Drive(time().fixedDeltaTime()); }

float AIDriver::GripSteer(const VehicleController& car, float heading, float dist, float avoid, float* used) {
  if (wheelBase_ <= 0) {
    float front = -1e9f, rear = 1e9f;
    for (WheelCollider* w : gameObject()->GetComponentsInChildren<WheelCollider>()) {
      float z = transform()->InverseTransformPoint(w->transform()->position()).z;
      front = std::max(front, z), rear = std::min(rear, z);
    }
    wheelBase_ = front > rear + 0.5f ? front - rear : 2.6f;
  }
  // The arc from the car through the aim point (its curvature 2 sin(angle) / distance), no
  // tighter than the grip holds at this speed; the wall casts' share within the same bound.
  float v = std::abs(car.speed) / 3.6f;
  float most = lateralGrip / std::max(v * v, 1.0f);
  float curve = 2 * std::sin(heading) / std::max(dist, 1.0f) + avoid * most;
  if (std::abs(heading) > 1.5707963f) curve = (heading > 0 ? 1 : -1) * 1e3f;  // behind: full lock
  curve = std::clamp(curve, -most, most);
  *used = std::abs(curve) / most;
  // The wheel angle of that arc as a share of the lock the controller gives at this speed.
  float share = std::clamp(std::abs(car.speed) / 200.0f, 0.0f, 1.0f);
  float lock = car.maxSteerAngle + (car.highSpeedSteerAngle - car.maxSteerAngle) * share;
  float angle = glm::degrees(std::atan(curve * wheelBase_));
  return std::clamp(angle / std::max(lock, 1.0f), -1.0f, 1.0f);
}

void AIDriver::Drive(float dt) {
  VehicleController* car = car_ ? car_ : GetComponent<VehicleController>();
  if (!car) return;
  car->externalController = true;
  Transform* t = transform();
  glm::vec3 pos = t->position();
  glm::quat rot = t->rotation();
  glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
  glm::vec3 right = rot * glm::vec3(1, 0, 0);

  // Aim point and the turn after it.
  glm::vec3 aim = pos + fwd;
  float cornerAngle = 0;
  bool haveAim = false;
  float stopAt = 0;
  if (mode == Mode::FollowTarget) {
    if (Transform* tg = target.get()) {
      aim = tg->position();
      haveAim = true;
      stopAt = stopDistance;
    }
  } else {
    std::erase_if(waypoints, [](const Ref<Transform>& r) { return !r; });
    int n = int(waypoints.size());
    if (n > 0) {
      currentWaypoint = std::clamp(currentWaypoint, 0, n - 1);
      glm::vec3 wp = waypoints[currentWaypoint]->position();
      if (glm::length(glm::vec2(wp.x - pos.x, wp.z - pos.z)) < waypointRadius) {
        if (currentWaypoint + 1 < n) ++currentWaypoint;
        else if (loopPath) currentWaypoint = 0;
        wp = waypoints[currentWaypoint]->position();
      }
      aim = wp;
      haveAim = true;
      int next = currentWaypoint + 1 < n ? currentWaypoint + 1 : (loopPath ? 0 : currentWaypoint);
      glm::vec3 a = glm::normalize(glm::vec3(wp.x - pos.x, 0, wp.z - pos.z) + glm::vec3(1e-5f, 0, 0));
      glm::vec3 nb = waypoints[next]->position() - wp;
      nb.y = 0;
      if (glm::length(nb) > 1e-3f) cornerAngle = std::acos(std::clamp(glm::dot(a, glm::normalize(nb)), -1.0f, 1.0f));
      if (!loopPath && currentWaypoint == n - 1) stopAt = waypointRadius;
    }
  }
  glm::vec3 to = aim - pos;
  float dist = glm::length(glm::vec2(to.x, to.z));
  float side = glm::dot(to, right), ahead = glm::dot(to, fwd);
  float heading = std::atan2(side, ahead);  // rad, positive: aim is to the right

  // Wall avoidance: three casts ahead, from the bumper height.
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  Rigidbody* self = car->rigid();
  float avoid = 0;
  obstacleAhead = false;
  float clearAhead = sensorLength;
  if (physics) {
    glm::vec3 origin = pos + rot * glm::vec3(0, 0.5f, 2.0f);
    float speedBoost = std::clamp(std::abs(car->speed) / 100.0f, 0.0f, 1.0f);
    float len = sensorLength * (0.5f + speedBoost);
    RaycastHit hit;
    glm::vec3 dirs[3] = {fwd, glm::normalize(fwd + right * 0.5f), glm::normalize(fwd - right * 0.5f)};
    float free[3];
    for (int i = 0; i < 3; ++i) {
      float l = i == 0 ? len : len * 0.66f;
      free[i] = 1;
      if (!physics->Raycast(origin, dirs[i], l, &hit, uint32_t(obstacleMask), QueryTriggers::Ignore, self)) continue;
      // The thing being chased is not an obstacle.
      Transform* quarry = chased ? chased.get() : target.get();
      if (quarry && hit.collider && hit.collider->transform()->root() == quarry->root()) continue;
      free[i] = hit.distance / l;
    }
    if (free[0] < 1) {
      // Blocked ahead: go round on the freer side, and keep to that side until clear.
      clearAhead = free[0] * len;
      obstacleAhead = true;
      if (avoidSide_ == 0) avoidSide_ = free[1] > free[2] ? 1 : free[2] > free[1] ? -1 : (heading >= 0 ? 1 : -1);
      avoid = avoidSide_ * (0.6f + (1 - free[0]));
    } else {
      avoidSide_ = 0;
      avoid = (1 - free[2]) - (1 - free[1]);  // away from the nearer side
    }
  }

  // Speed: slower for the corner ahead, for the turn still to make and near obstacles.
  float want = maxSpeed;
  float cornerShare = std::clamp(cornerAngle / 1.5707963f, 0.0f, 2.0f);
  float cornerSpeed = maxSpeed - (maxSpeed - cornerSpeedAt90) * std::min(cornerShare, 1.0f);
  if (mode == Mode::FollowPath) {
    float lookahead = std::max(std::abs(car->speed) / 3.6f * 2.5f, 10.0f);
    if (dist < lookahead) want = std::min(want, cornerSpeed + (want - cornerSpeed) * dist / lookahead);
  }
  float turnShare = std::clamp(std::abs(heading) / 1.5707963f, 0.0f, 1.0f);
  want = std::min(want, maxSpeed - (maxSpeed - cornerSpeedAt90) * turnShare);
  if (obstacleAhead) want = std::min(want, std::max(10.0f, clearAhead * 3.0f));
  if (haveAim && stopAt > 0 && dist < stopAt * 3) want = std::min(want, (dist - stopAt) * 3.0f);
  if (!drive || !haveAim) want = 0;
  wantedSpeed = std::max(want, 0.0f);

  float steer = std::clamp(heading * 2.0f + avoid, -1.0f, 1.0f);
  float gripUsed = 0;  // share of the sideways grip the turn takes (lateralGrip set)
  if (lateralGrip > 0 && haveAim) steer = GripSteer(*car, heading, dist, avoid, &gripUsed);
  // Stuck against something: back off for a moment with the wheel turned the other way.
  if (drive && haveAim && car->throttleInput > 0.5f && std::abs(car->speed) < 2) stuckTime_ += dt;
  else if (std::abs(car->speed) > 5) stuckTime_ = 0;
  if (stuckTime_ > 1.5f) {
    reverseTime_ = 1.5f;
    stuckTime_ = 0;
  }
  if (reverseTime_ > 0) {
    reverseTime_ -= dt;
    car->reversing = true;
    car->steerInput = -steer;
    car->throttleInput = 1;
    car->brakeInput = 0;
    car->handbrakeInput = car->boostInput = 0;
    return;
  }
  car->reversing = false;
  if (ahead < 0 && dist < 8) steer = -steer;  // target right behind: back out of it
  float v = car->speed;
  float err = wantedSpeed - v;
  car->steerInput = haveAim ? steer : 0.0f;
  car->throttleInput = err > 0 ? std::clamp(err / 10.0f, 0.0f, 1.0f) : 0.0f;
  car->brakeInput = err < -3 ? std::clamp(-err / 15.0f, 0.0f, 1.0f) : 0.0f;
  if (gripUsed > 0) {
    // The tyres' grip is shared between turning and driving or braking: in a turn taking most
    // of it, full throttle or a hard stop breaks the rear loose and spins the car.
    float left = std::max(0.15f, 1 - gripUsed);
    car->throttleInput = std::min(car->throttleInput, left);
    car->brakeInput = std::min(car->brakeInput, std::max(0.4f, left));
  }
  car->handbrakeInput = 0;
  car->boostInput = 0;
}

}  // namespace tv
