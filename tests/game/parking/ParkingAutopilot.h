#pragma once
// The drive recorder's driver: follows a route of forward and reverse segments with a pursuit
// of a point a little ahead on the path, at walking pace, and works the pedals as a player
// does (the brake pedal at a standstill selects reverse). Only used to record the input logs
// the mission tests replay.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <vector>

#include "ParkingLot.h"

namespace tv::test {

struct RouteSegment {
  int dir = 1;  // +1 forward, -1 reverse
  float kmh = 10;
  std::vector<glm::vec2> points;  // world x, z
};

inline std::vector<RouteSegment> LoadRoute(int mission) {
  std::ifstream in(std::string(TV_PARKING_DRIVES) + "/routes.json");
  nlohmann::json j = nlohmann::json::parse(in);
  std::vector<RouteSegment> out;
  for (auto& r : j["routes"]) {
    if (r["mission"].get<int>() != mission) continue;
    for (auto& s : r["segments"]) {
      RouteSegment seg;
      seg.dir = s["dir"].get<int>();
      seg.kmh = s.value("kmh", seg.dir > 0 ? 10.0f : 6.0f);
      for (auto& p : s["points"]) seg.points.push_back({p[0].get<float>(), p[1].get<float>()});
      out.push_back(seg);
    }
  }
  return out;
}

class Autopilot {
 public:
  explicit Autopilot(std::vector<RouteSegment> route) : route_(std::move(route)) {}

  bool done() const { return segment_ >= int(route_.size()); }

  // Pedals and steering for this frame, quantised as the log keeps them.
  DriveLog::Entry Step(VehicleController& car, glm::vec2 start) {
    DriveLog::Entry e;
    Transform* t = car.transform();
    glm::vec3 p3 = t->position();
    glm::vec2 p{p3.x, p3.z};
    float v = car.speed;  // km/h, signed
    if (done()) {
      e.handbrake = 1;
      return e;
    }
    RouteSegment& seg = route_[segment_];
    if (path_.empty()) BuildPath(seg, segment_ == 0 ? start : p);
    // Progress: the nearest point of the path ahead of the last one.
    float best = 1e9f;
    for (int k = progress_; k < int(path_.size()) && k < progress_ + 40; ++k) {
      float d = glm::length(path_[k] - p);
      if (d < best) best = d, bestK_ = k;
    }
    progress_ = bestK_;
    glm::vec2 end = path_.back();
    float toEnd = glm::length(end - p) + 0.0f;
    float remaining = float(path_.size() - 1 - progress_) * kStep;
    bool last = segment_ + 1 == int(route_.size());
    if (stopping_ || remaining < (last ? 0.25f : 0.35f) || (progress_ + 1 >= int(path_.size()) && toEnd < 1.0f)) {
      // At the end of the segment: stand, then take the next one.
      stopping_ = true;
      e.handbrake = 1;
      e.steer = lastSteer_;
      if (std::abs(v) < 0.3f) {
        ++segment_;
        path_.clear();
        progress_ = 0;
        stopping_ = false;
      }
      return e;
    }
    // Pursuit: a point `look` metres further along the path.
    float look = seg.dir > 0 ? 2.8f : 2.2f;
    int ahead = std::min(int(path_.size()) - 1, progress_ + int(look / kStep));
    glm::vec3 target = t->InverseTransformPoint({path_[ahead].x, p3.y, path_[ahead].y});
    float ld2 = std::max(target.x * target.x + target.z * target.z, 0.5f);
    float curvature = 2 * target.x / ld2;
    float angle = std::atan(kWheelBase * curvature) * 57.2958f;
    float steer = std::clamp(angle / car.maxSteerAngle, -1.0f, 1.0f) * kSteerSign;  // the same sense backwards: the target is behind
    e.steer = std::round(steer * 20) / 20;
    lastSteer_ = e.steer;
    // Speed: slower towards the end of the segment.
    float want = std::min(seg.kmh, 2.5f + remaining * 2.2f);
    if (seg.dir > 0) {
      if (v < -0.3f) e.throttle = 0.4f;  // still rolling back: the throttle pedal brakes
      else if (v < want) e.throttle = std::clamp(0.25f + 0.06f * (want - v), 0.0f, 0.7f);
      else if (v > want + 3) e.handbrake = 0.5f;
    } else {
      float back = -v;
      if (v > 0.3f) e.handbrake = 1;  // still rolling forward: stop first
      else if (back < want) e.brake = std::clamp(0.3f + 0.06f * (want - back), 0.0f, 0.7f);
      else if (back > want + 3) e.handbrake = 0.5f;
    }
    e.throttle = std::round(e.throttle * 20) / 20;
    e.brake = std::round(e.brake * 20) / 20;
    return e;
  }

  static inline float kSteerSign = 1;  // +1: a positive steering axis turns right

 private:
  static constexpr float kStep = 0.1f;       // m between path samples
  static constexpr float kWheelBase = 2.6f;  // m
  void BuildPath(const RouteSegment& seg, glm::vec2 from) {
    std::vector<glm::vec2> pts{from};
    pts.insert(pts.end(), seg.points.begin(), seg.points.end());
    path_.clear();
    for (size_t k = 0; k + 1 < pts.size(); ++k) {
      float len = glm::length(pts[k + 1] - pts[k]);
      int n = std::max(1, int(len / kStep));
      for (int s = 0; s < n; ++s) path_.push_back(pts[k] + (pts[k + 1] - pts[k]) * (float(s) / n));
    }
    path_.push_back(pts.back());
  }
  std::vector<RouteSegment> route_;
  std::vector<glm::vec2> path_;
  int segment_ = 0, progress_ = 0, bestK_ = 0;
  bool stopping_ = false;
  float lastSteer_ = 0;
};

}  // namespace tv::test
