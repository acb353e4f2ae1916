/*
 * Flies a transform along a spline through waypoints. Play resets the progress and OnFrame
 * advances it by frame time over duration; both hand it to ApplyPose, which asks Evaluate for a
 * pose and writes it to the target, or to the component's own transform when there is none.
 * Disabling stops the flight, and enabling begins a new one only when playWhenShown is set.
 */
#include "platform/tween/CameraPath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace tv {

namespace {
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}
}  // namespace

CameraPath::Pose CameraPath::Evaluate(float share) const {
  Pose pose;
  if (waypoints.empty()) return pose;
  auto angles = [&](size_t k) { return EulerToQuat(k < waypointAngles.size() ? waypointAngles[k] : glm::vec3(0)); };
  if (waypoints.size() == 1) {
    pose.position = waypoints[0];
    pose.rotation = angles(0);
  } else {
    float s = EaseValue(ease, share);
    int segments = int(waypoints.size()) - 1;
    float f = s * float(segments);
    // The cap keeps the end inside the last segment: with 4 waypoints, share 1 gives f = 3, i = 2
    // and t = 1, which is the last waypoint.
    int i = std::min(int(std::floor(f)), segments - 1);
    float t = f - float(i);
    // The curve needs a neighbour on each side, so the first and last waypoints stand in for those
    // beyond the ends.
    auto at = [&](int k) { return waypoints[std::clamp(k, 0, segments)]; };
    pose.position = CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
    pose.rotation = glm::slerp(angles(i), angles(i + 1), t);
  }
  if (Transform* look = lookAt.get()) {
    glm::vec3 dir = look->position() - pose.position;
    // Almost on top of the look-at point there is no usable direction to normalize, so the
    // waypoint rotation stays.
    if (glm::length(dir) > 1e-5f) pose.rotation = glm::quatLookAtLH(glm::normalize(dir), glm::vec3(0, 1, 0));
  }
  return pose;
}

void CameraPath::ApplyPose(float share) {
  Transform* t = target.get();
  if (!t) t = transform();
  if (!t || waypoints.empty()) return;
  Pose p = Evaluate(share);
  t->SetPosition(p.position);
  t->SetRotation(p.rotation);
}

void CameraPath::Play() {
  playing_ = true;
  progress_ = 0;
  ApplyPose(0);
}

void CameraPath::Stop() { playing_ = false; }

void CameraPath::OnEnable() {
  if (playWhenShown) Play();
}

void CameraPath::OnDisable() { Stop(); }

void CameraPath::OnFrame() {
  if (!playing_) return;
  float dt = ignoreTimeScale ? time().unscaledDeltaTime() : time().deltaTime();
  progress_ += duration > 0 ? dt / duration : 1;
  if (progress_ >= 1 - 1e-6) {
    if (loop) {
      // Carries the excess into the next lap, 1.02 becoming 0.02; the max covers a progress just
      // under 1 that the tolerance let through.
      progress_ = std::max(0.0, progress_ - 1);
    } else {
      progress_ = 1;
      // Cleared before the event, so a Play called by a handler is not cancelled afterwards.
      playing_ = false;
      ApplyPose(1);
      onComplete.Invoke();
      return;
    }
  }
  ApplyPose(float(progress_));
}

void CameraPath::RegisterOperations() {
  Field("waypoints", &CameraPath::waypoints);
  Field("waypointAngles", &CameraPath::waypointAngles);
  Field("target", &CameraPath::target);
  Field("lookAt", &CameraPath::lookAt);
  Field("duration", &CameraPath::duration);
  Field("loop", &CameraPath::loop);
  Field("playWhenShown", &CameraPath::playWhenShown);
  Field("ease", &CameraPath::ease);
  Field("ignoreTimeScale", &CameraPath::ignoreTimeScale);
  Field("onComplete", &CameraPath::onComplete);
  Op("Play", &CameraPath::Play);
  Op("Stop", &CameraPath::Stop);
}

}  // namespace tv
