#pragma once
// A test driver for the stunt courses: it steers the player's car along the course's road
// through the input axes, as a player would, at a speed that suits the piece ahead (fast enough
// for the jumps, slow enough for the curves and moving floors), presses the engine
// start, and after a failure waits a second and retries from the last checkpoint. Its runs are
// recorded by the game's own ghost recorder; the recordings are the course tests' fixtures.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "CourseScene.h"
#include "game/stunts/TrackPiece.h"
#include "platform/ui/Button.h"

namespace tv::test {

struct CourseAutopilot {
  struct Point {
    glm::vec3 p;
    float kmh;
  };
  std::vector<Point> route;
  size_t next = 0;
  int retries = 0;
  int failedFrames = 0;

  // The road's middle line from the course's pieces, in driving order.
  void Plan(GameObject& course) {
    for (Transform* child : course.transform()->children()) {
      auto* piece = child->gameObject()->GetComponent<TrackPiece>();
      if (!piece) continue;
      Transform* t = child;
      glm::vec3 f = t->forward(), pos = t->position();
      if (piece->shape == TrackPiece::Box && piece->size.y <= 1 && piece->solid) {
        bool moving = piece->kinematic;
        float kmh = moving ? 45 : 95;
        float half = piece->size.z / 2;
        for (float s = -half + 4; s <= half; s += 4) route.push_back({pos + f * s + glm::vec3(0, 0.25f, 0), kmh});
      } else if (piece->shape == TrackPiece::Ramp) {
        // Enough speed to clear the gap after the lip.
        route.push_back({pos + f * (piece->size.z / 2) + glm::vec3(0, piece->size.y, 0), 105});
      } else if (piece->shape == TrackPiece::Curve) {
        float dir = piece->angle >= 0 ? 1.0f : -1.0f;
        float kmh = std::clamp(std::sqrt(9.81f * piece->radius * (1.0f + piece->bank / 30)) * 3.6f * 0.85f, 35.0f, 80.0f);
        int n = std::max(3, int(std::abs(piece->angle) / 15));
        for (int i = 1; i <= n; ++i) {
          float a = glm::radians(std::abs(piece->angle)) * i / n;
          glm::vec3 local{dir * piece->radius * (1 - std::cos(a)), 0, piece->radius * std::sin(a)};
          route.push_back({t->TransformPoint(local), kmh});
        }
      }
    }
    // A slow piece ahead (a curve, a moving floor) slows the last 25 m before it.
    std::vector<float> want(route.size());
    for (size_t i = 0; i < route.size(); ++i) want[i] = route[i].kmh;
    for (size_t j = 0; j < route.size(); ++j)
      for (size_t i = 0; i < j; ++i)
        if (glm::distance(route[i].p, route[j].p) < 25) want[i] = std::min(want[i], route[j].kmh);
    for (size_t i = 0; i < route.size(); ++i) route[i].kmh = want[i];
  }

  // One frame of driving. False once the run is over (finished, or too many failures).
  bool Frame(CourseScene& s) {
    StuntsMissionManager* m = s.m();
    if (!m || s.Completed()) return false;
    GameObject* car = m->currentPlayer.get();
    if (!car) return true;
    Input& in = s.input;
    if (m->EngineStart_Btn && m->EngineStart_Btn->activeSelf()) {
      m->EngineStart_Btn->GetComponent<Button>()->Press();
      return true;
    }
    if (m->isMissionFailed) {
      in.SetAxisOverride("Throttle", 0);
      in.SetAxisOverride("Brake", 0);
      in.SetAxisOverride("Steering", 0);
      if (++failedFrames >= 60) {
        failedFrames = 0;
        if (++retries > 6) return false;
        m->RetryMissionFromLastCheckpoint();
        // Back to the route point nearest the car.
        glm::vec3 p = car->transform()->position();
        size_t best = 0;
        for (size_t i = 0; i < route.size(); ++i)
          if (glm::distance(route[i].p, p) < glm::distance(route[best].p, p)) best = i;
        next = best;
      }
      return true;
    }
    glm::vec3 p = car->transform()->position(), fwd = car->transform()->forward();
    bool upright = car->transform()->up().y > 0.7f;  // not while tumbling
    while (upright && next + 1 < route.size() &&
           (glm::distance(route[next].p, p) < 7 || glm::dot(route[next].p - p, fwd) < 0))
      ++next;
    if (route.empty()) return false;
    const Point& target = route[std::min(next, route.size() - 1)];
    glm::vec3 to = target.p - p;
    glm::vec3 right = car->transform()->right();
    float side = glm::dot(glm::normalize(glm::vec3(to.x, 0, to.z)), glm::normalize(glm::vec3(right.x, 0, right.z)));
    in.SetAxisOverride("Steering", std::clamp(side * 2.5f, -1.0f, 1.0f));
    float kmh = m->car_Controller ? m->car_Controller->speed : 0;
    in.SetAxisOverride("Throttle", kmh < target.kmh ? 1.0f : 0.0f);
    in.SetAxisOverride("Brake", kmh > target.kmh + 12 ? 0.6f : 0.0f);
    return true;
  }
};

}  // namespace tv::test
