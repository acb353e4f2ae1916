/*
 * Pedestrians are points sliding along closed polylines. Spawning gives each walker a loop, a
 * starting distance and a signed speed; each physics step then advances the distance and turns it
 * back into a position and facing through the shared Sidewalks instance. Loops must therefore be
 * added before walkers are spawned, or none are created.
 */
#include "platform/traffic/Walker.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace tv {

void Sidewalks::RegisterOperations() {
  Field("points", &Sidewalks::points);
  Field("loopStart", &Sidewalks::loopStart);
}

void Sidewalks::AddLoop(const std::vector<glm::vec3>& corners) {
  if (corners.size() < 2) return;
  // Taken before the corners are appended, so it indexes this loop's first corner; the next loop's
  // start marks its end.
  loopStart.push_back(int(points.size()));
  points.insert(points.end(), corners.begin(), corners.end());
}

float Sidewalks::LoopLength(int loop) const {
  if (loop < 0 || loop >= loopCount()) return 0;
  int s = loopStart[loop], e = LoopEnd(loop);
  float len = 0;
  // The last corner joins back to the first, so two corners 10 m apart make a 20 m loop, out and
  // back.
  for (int i = s; i < e; ++i) len += glm::distance(points[i], points[i + 1 < e ? i + 1 : s]);
  return len;
}

glm::vec3 Sidewalks::PointAt(int loop, float distance, glm::vec3* heading) const {
  float total = LoopLength(loop);
  if (total <= 0) return glm::vec3(0);
  distance = std::fmod(distance, total);
  // fmod keeps the sign: on a 40 m loop, -5 becomes 35.
  if (distance < 0) distance += total;
  int s = loopStart[loop], e = LoopEnd(loop);
  for (int i = s; i < e; ++i) {
    glm::vec3 a = points[i], b = points[i + 1 < e ? i + 1 : s];
    float seg = glm::distance(a, b);
    // The last segment takes whatever remains, since rounding can leave slightly more than its
    // length; the min below then stops at its end.
    if (distance <= seg || i == e - 1) {
      if (heading) *heading = seg > 0 ? (b - a) / seg : glm::vec3(0, 0, 1);
      return seg > 0 ? glm::mix(a, b, std::min(distance / seg, 1.0f)) : a;
    }
    distance -= seg;
  }
  return points[s];
}

void Walker::RegisterOperations() {
  Field("loop", &Walker::loop);
  Field("distance", &Walker::distance);
  Field("speed", &Walker::speed);
}

void Walker::Place() {
  Sidewalks* walks = Sidewalks::instance.get();
  if (!walks || walks->loopCount() == 0) return;
  glm::vec3 heading;
  glm::vec3 p = walks->PointAt(loop, distance, &heading);
  if (speed < 0) heading = -heading;
  transform()->SetPosition(p);
  // quatLookAt points -Z along its argument, so the negated heading turns +Z forward.
  if (glm::length(heading) > 1e-4f) transform()->SetRotation(glm::quatLookAt(-heading, glm::vec3(0, 1, 0)));
}

void Walker::OnPhysicsStep() {
  // Left to grow or go negative, as PointAt wraps it.
  distance += speed * time().deltaTime();
  Place();
}

void PedestrianSpawner::RegisterOperations() {
  Field("templates", &PedestrianSpawner::templates);
  Field("count", &PedestrianSpawner::count);
}

void PedestrianSpawner::OnStart() {
  if (spawned == 0) Spawn();
}

void PedestrianSpawner::Spawn() {
  Sidewalks* walks = Sidewalks::instance.get();
  std::vector<GameObject*> kinds;
  for (auto& t : templates)
    if (t) kinds.push_back(t.get());
  if (!walks || walks->loopCount() == 0 || kinds.empty()) {
    log().Warning("PedestrianSpawner: no sidewalks or no walker templates; no pedestrians");
    return;
  }
  for (int i = 0; i < count; ++i) {
    GameObject* w = world().Instantiate(*kinds[i % kinds.size()], transform());
    w->SetName(kinds[i % kinds.size()]->name() + "_" + std::to_string(i));
    auto* walker = w->GetComponent<Walker>();
    if (!walker) walker = w->AddComponent<Walker>();
    walker->loop = GameRandom::Range(0, walks->loopCount());
    walker->distance = GameRandom::Range(0.0f, walks->LoopLength(walker->loop));
    walker->speed = GameRandom::Range(1.1f, 1.7f) * (GameRandom::Value() < 0.5f ? -1.0f : 1.0f);
    // Placed before activation, so a copy that starts inactive goes live already on its loop.
    walker->Place();
    w->SetActive(true);
    ++spawned;
  }
}

}  // namespace tv
