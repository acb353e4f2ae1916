#include "game/city/PolicePursuer.h"

#include <algorithm>

#include "game/city/Gameplay_Handler.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/vehicle/AIDriver.h"

namespace tv {

namespace {
// Inside this of a junction's centre the car is turning through it: aim at the one after.
constexpr float kJunctionPassed = 12;
// Cosine of the angle between heading and the way to go beyond which the car is turning (30°).
constexpr float kTurning = 0.866f;

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

void PolicePursuer::RegisterOperations() {
  Field("chaseSpeed", &PolicePursuer::chaseSpeed);
  Field("turnKmh", &PolicePursuer::turnKmh);
  Field("kmhPerMetre", &PolicePursuer::kmhPerMetre);
  Field("turnBackMetres", &PolicePursuer::turnBackMetres);
}

GameObject* PolicePursuer::Aim() {
  if (!aim_) {
    // Beside the pursuer's spawn, so it goes with the chase's objects.
    Transform* parent = transform()->parent();
    aim_ = world().CreateObject(gameObject()->name() + "_Aim", parent);
  }
  return aim_.get();
}

void PolicePursuer::OnFrame() {
  auto* ai = gameObject()->GetComponent<AIDriver>();
  if (!ai) return;
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  GameObject* player = h ? h->currentPlayer.get() : nullptr;
  if (!h || !h->CanStartChasing || !player) {
    ai->drive = false;
    return;
  }
  if (stopDistance_ < 0) stopDistance_ = ai->stopDistance;
  ai->mode = AIDriver::Mode::FollowTarget;
  ai->drive = true;
  ai->target = player->transform();
  ai->maxSpeed = chaseSpeed;
  ai->stopDistance = stopDistance_;

  glm::vec3 p = transform()->position(), q = player->transform()->position();
  // Still turning onto the way it wants: at turning speed, or it swings wide off the road.
  auto turning = [&](glm::vec3 to) {
    glm::vec3 f = transform()->forward();
    glm::vec2 a(f.x, f.z), b(to.x - p.x, to.z - p.z);
    return glm::length(a) > 1e-3f && glm::length(b) > 1e-3f && glm::dot(glm::normalize(a), glm::normalize(b)) < kTurning;
  };
  // Straight at the player would cut through the blocks: follow the roads instead.
  RoadNetwork* net = RoadNetwork::instance.get();
  if (!net) {
    if (turning(q)) ai->maxSpeed = std::min(chaseSpeed, turnKmh);
    return;
  }
  // Turning round in the street takes the car over the kerbs: only worth it for a much shorter way.
  std::vector<int> route = net->Route(p, q, transform()->forward(), turnBackMetres);
  size_t next = 0;
  while (next < route.size() && Flat(net->nodes[route[next]], p) < kJunctionPassed) ++next;
  if (next >= route.size()) {
    if (turning(q)) ai->maxSpeed = std::min(chaseSpeed, turnKmh);
    return;
  }
  glm::vec3 j = net->nodes[route[next]];
  GameObject* aim = Aim();
  aim->transform()->SetPosition({j.x, p.y, j.z});
  ai->target = aim->transform();
  ai->stopDistance = 0;  // a junction is driven through, not stopped at
  glm::vec3 after = next + 1 < route.size() ? net->nodes[route[next + 1]] : q;
  glm::vec2 in(j.x - p.x, j.z - p.z), out(after.x - j.x, after.z - j.z);
  if (glm::length(in) > 1e-3f && glm::length(out) > 1e-3f &&
      glm::dot(glm::normalize(in), glm::normalize(out)) < 0.7f)
    ai->maxSpeed = std::min(chaseSpeed, turnKmh + kmhPerMetre * Flat(j, p));
  if (turning(j)) ai->maxSpeed = std::min(ai->maxSpeed, turnKmh);
}

}  // namespace tv
