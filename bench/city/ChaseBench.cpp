// The police chase in the real city, headless: the player's car is driven along a random route
// through the streets (its lane, a fair speed, slowing for the turns) and the pursuers hunt it.
//   tv_city_chase [SEED] [KMH] [SECONDS]
// Prints every 2 s each pursuer's distance from the player, then BENCH lines: the median
// distance of the nearest pursuer and of all of them after the first 15 s, the share of that
// time with a pursuer in the chase camera's view within 60 m (the chase on screen), the
// seconds any pursuer stood still while chasing, the spins and the runs off the road of the
// pursuers, and the logic-and-physics time per frame (EVENTS=1 prints each spin and run off).
// JUMP=SECONDS[:X:Z] moves the player at that time (a teleport): 60 m on along its road, or to
// the point (X, Z). At the end it prints how far each pursuer stands from a road's centre line.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "common/HeadlessCity.h"
#include "game/city/Gameplay_Handler.h"
#include "game/data/Keys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/vehicle/AIDriver.h"
#include "platform/vehicle/VehicleController.h"

using namespace tv;
using Steady = std::chrono::steady_clock;

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

int main(int argc, char** argv) {
  const unsigned seed = argc > 1 ? unsigned(std::atoi(argv[1])) : 1;
  const float kmh = argc > 2 ? float(std::atof(argv[2])) : 90;
  const float seconds = argc > 3 ? float(std::atof(argv[3])) : 60;
  // JUMP=SECONDS[:X:Z]: the player is moved at that time, 60 m on along its road or to (X, Z).
  float jumpAt = -1, jumpX = 0, jumpZ = 0;
  int jumpTo = std::getenv("JUMP") ? std::sscanf(std::getenv("JUMP"), "%f:%f:%f", &jumpAt, &jumpX, &jumpZ) : 0;
  bench::HeadlessCity game("tv_city_chase", TORQUEVILLE_ASSETS_DIR);
  Engine& engine = game.engine;
  keys::Set(*game.store, keys::PoliceChaseGameplay, 1);
  engine.scenes().LoadScene("Gameplay_City");
  engine.scenes().ApplyPendingSwitch();
  engine.StepFrame(1);
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  RoadNetwork* net = RoadNetwork::instance.get();
  if (!h || !net || !h->currentPlayer) {
    std::fprintf(stderr, "no city: the scene did not load\n");
    return 1;
  }
  h->StartVehicleEngine();
  h->startPoliceChase();
  GameObject* player = h->currentPlayer.get();
  std::vector<GameObject*> police;
  for (AIDriver* ai : engine.world().FindObjectsOfType<AIDriver>()) police.push_back(ai->gameObject());

  // The player's route: from the spawn's road, a random road at each junction.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pick(0, 1);
  glm::vec3 p = player->transform()->position(), f = player->transform()->forward();
  float along = 0;
  int road = net->NearestRoad(p, &along);
  int prev = net->edgeFrom[road], cur = net->edgeTo[road];
  if (glm::dot(glm::vec2(f.x, f.z), glm::vec2(net->nodes[cur].x - p.x, net->nodes[cur].z - p.z)) < 0) std::swap(prev, cur);
  std::vector<int> route{prev, cur};
  for (int k = 0; k < 40; ++k) route.push_back(net->NextNode(route.back(), route[route.size() - 2], pick(rng)));
  // Its lane lines, meeting at each junction; a corner's share of the turn marks where to slow.
  std::vector<glm::vec3> line{net->LanePoint(route[0], route[1], 0)};
  std::vector<bool> corner{false};
  for (size_t i = 1; i + 1 < route.size(); ++i) {
    int u = route[i - 1], v = route[i], w = route[i + 1];
    glm::vec3 p1 = net->LanePoint(u, v, 1), d1 = net->LaneDirection(u, v), p2 = net->LanePoint(v, w, 0), d2 = net->LaneDirection(v, w);
    float cross = d1.x * d2.z - d1.z * d2.x;
    if (std::abs(cross) < 0.2f) {
      line.push_back(p1), corner.push_back(glm::dot(d1, d2) < 0);
      continue;
    }
    float t = ((p2.x - p1.x) * d2.z - (p2.z - p1.z) * d2.x) / cross;
    line.push_back(p1 + d1 * t), corner.push_back(true);
  }
  auto* driver = player->AddComponent<AIDriver>();
  driver->mode = AIDriver::Mode::FollowTarget;
  driver->stopDistance = 0;
  driver->obstacleMask = 0;  // the player pushes through; the police are what is measured
  GameObject* aim = engine.world().CreateObject("PlayerAim");
  driver->target = aim->transform();
  size_t seg = 0;
  // Each frame: the aim a look-ahead along the line from the car, the speed down to 20 km/h by
  // the next corner.
  auto steer = [&]() {
    glm::vec3 at = player->transform()->position();
    float v = std::abs(player->GetComponent<VehicleController>()->speed) / 3.6f;
    auto proj = [&](size_t i, float* dist) {
      glm::vec3 a = line[i], d = line[i + 1] - line[i];
      d.y = 0;
      float len2 = glm::dot(d, d), t = len2 > 1e-6f ? std::clamp(glm::dot(at - a, d) / len2, 0.0f, 1.0f) : 0.0f;
      *dist = Flat(a + d * t, at);
      return t;
    };
    float best = 1e9f, bestT = 0;
    size_t bestSeg = seg;
    for (size_t i = seg; i < std::min(seg + 3, line.size() - 1); ++i) {
      float d, t = proj(i, &d);
      if (d < best) best = d, bestSeg = i, bestT = t;
    }
    seg = bestSeg;
    glm::vec3 from = glm::mix(line[seg], line[seg + 1], bestT);
    float look = std::clamp(v * 1.2f, 10.0f, 40.0f), toCorner = 1e9f, gone = 0;
    glm::vec3 aimAt = line.back(), cur = from;
    for (size_t i = seg + 1; i < line.size(); ++i) {
      float len = Flat(cur, line[i]);
      if (look > 0 && look <= len) aimAt = cur + (line[i] - cur) * (look / len), look = -1;
      else if (look > 0) look -= len;
      gone += len;
      if (corner[i] && toCorner > 1e8f) toCorner = gone;
      cur = line[i];
      if (look < 0 && toCorner < 1e8f) break;
    }
    aim->transform()->SetPosition({aimAt.x, at.y, aimAt.z});
    // 20 km/h through the corner, braking at 3 m/s² to 10 m before it: any faster and the car
    // runs wide onto the pavement, and the figures would measure the route, not the pursuers.
    float turn = 20 / 3.6f;
    driver->maxSpeed = std::min(kmh, std::sqrt(turn * turn + 2 * 3.0f * std::max(0.0f, toCorner - 10)) * 3.6f);
  };

  std::vector<double> frameMs, nearest, all;
  int frames = int(seconds * 60), onScreen = 0, measured = 0, offRoad = 0;
  std::vector<float> still(police.size(), 0);
  // Spins (sliding more than 40° off its heading above 20 km/h) and overshoots (off the 12 m
  // road), each counted once until the car has been clean for 2 s again.
  std::vector<float> spinClean(police.size(), 2), offClean(police.size(), 2);
  std::vector<bool> spinning(police.size(), false), off(police.size(), false);
  int spins = 0, overshoots = 0;
  auto fromRoad = [&](glm::vec3 at) {
    float along = 0;
    int r = net->NearestRoad(at, &along);
    return Flat(glm::mix(net->nodes[net->edgeFrom[r]], net->nodes[net->edgeTo[r]], along), at);
  };
  {
    auto* a = player->GetComponent<VehicleController>();
    auto* b = police[0]->GetComponent<VehicleController>();
    std::printf("# player car: torque %.0f brake %.0f downforce %.0f ESP %d TCS %d ABS %d mass %.0f steer %.0f/%.0f; police: %.0f %.0f %.0f %d %d %d %.0f %.0f/%.0f\n",
                a->maxEngineTorque, a->brakeTorque, a->downForce, a->ESP, a->TCS, a->ABS, a->rigid() ? float(a->rigid()->mass) : 0.0f,
                a->maxSteerAngle, a->highSpeedSteerAngle, b->maxEngineTorque, b->brakeTorque, b->downForce, b->ESP, b->TCS, b->ABS,
                b->rigid() ? float(b->rigid()->mass) : 0.0f, b->maxSteerAngle, b->highSpeedSteerAngle);
  }
  std::printf("# seed=%u player=%.0f km/h  t: distances of %zu pursuers (m)\n", seed, kmh, police.size());
  for (int fr = 0; fr < frames; ++fr) {
    float t = fr / 60.0f;
    if (jumpAt >= 0 && fr == int(jumpAt * 60)) {
      glm::vec3 q = player->transform()->position(), fw = player->transform()->forward();
      player->transform()->SetPosition(jumpTo == 3 ? glm::vec3(jumpX, q.y, jumpZ) : q + fw * 60.0f);
      if (auto* rb = player->GetComponent<Rigidbody>()) rb->SetVelocity(glm::vec3(0)), rb->SetAngularVelocity(glm::vec3(0));
      driver->drive = false;  // and stands there, for the pursuers to find
      std::printf("# jump at %.1f s\n", t);
    }
    if (driver->drive) steer();
    auto s = Steady::now();
    engine.StepFrame(1);
    frameMs.push_back(std::chrono::duration<double, std::milli>(Steady::now() - s).count());
    glm::vec3 q = player->transform()->position(), fw = player->transform()->forward();
    double best = 1e9;
    bool visible = false;
    for (size_t i = 0; i < police.size(); ++i) {
      glm::vec3 c = police[i]->transform()->position();
      float d = Flat(c, q);
      best = std::min<double>(best, d);
      // In the chase camera's view: 6.5 m behind the player, some 90° wide, up to 60 m.
      glm::vec2 cam = glm::vec2(q.x, q.z) - glm::normalize(glm::vec2(fw.x, fw.z)) * 6.5f, to = glm::vec2(c.x, c.z) - cam;
      if (glm::length(to) < 60 && glm::dot(glm::normalize(to), glm::normalize(glm::vec2(fw.x, fw.z))) > 0.707f) visible = true;
      if (t > 15) all.push_back(d);
      if (t > 3 && std::abs(police[i]->GetComponent<VehicleController>()->speed) < 3) still[i] += 1 / 60.0f;
      if (t > 3) {
        glm::vec3 v = police[i]->GetComponent<Rigidbody>()->velocity(), h = police[i]->transform()->forward();
        glm::vec2 v2(v.x, v.z), h2(h.x, h.z);
        bool slide = glm::length(v2) > 20 / 3.6f && glm::length(h2) > 0.1f &&
                     glm::dot(glm::normalize(v2), glm::normalize(h2)) < std::cos(glm::radians(40.0f));
        bool wide = fromRoad(c) > 7;
        auto count = [&](bool now, std::vector<bool>& state, std::vector<float>& clean, int& n, const char* what) {
          clean[i] = now ? 0 : clean[i] + 1 / 60.0f;
          if (now && !state[i]) {
            state[i] = true, ++n;
            if (std::getenv("EVENTS")) std::printf("# %.1f s: pursuer %zu %s at %.0f %.0f\n", t, i, what, c.x, c.z);
          }
          if (clean[i] > 2) state[i] = false;
        };
        count(slide, spinning, spinClean, spins, "spins");
        count(wide, off, offClean, overshoots, "off the road");
      }
    }
    if (fromRoad(q) > 7) {
      ++offRoad;
      if (std::getenv("EVENTS") && fr % 30 == 0) std::printf("# %.1f s: player off the road at %.0f %.0f\n", t, q.x, q.z);
    }
    if (t > 15) {
      nearest.push_back(best);
      ++measured;
      onScreen += visible;
    }
    if (std::getenv("TRACE") && fr % (std::getenv("EVERY") ? std::atoi(std::getenv("EVERY")) : 30) == 0) {
      auto* c = police[std::min<size_t>(std::atoi(std::getenv("TRACE")), police.size() - 1)];
      auto* ai = c->GetComponent<AIDriver>();
      glm::vec3 at = c->transform()->position(), aim = ai->target ? ai->target->position() : at;
      std::printf("  trace %5.1f s: at %6.1f %6.1f aim %6.1f %6.1f max %4.0f want %4.0f speed %4.0f%s  player %6.1f %6.1f\n", t, at.x,
                  at.z, aim.x, aim.z, ai->maxSpeed, ai->wantedSpeed, c->GetComponent<VehicleController>()->speed,
                  ai->obstacleAhead ? " obstacle" : (ai->chased ? " slot" : ""), q.x, q.z);
    }
    if (fr % 120 == 119) {
      std::printf("%5.0f s:", t);
      for (GameObject* c : police)
        std::printf(" %5.0f m %4.0f km/h", Flat(c->transform()->position(), q), c->GetComponent<VehicleController>()->speed);
      std::printf("   player %4.0f km/h\n", player->GetComponent<VehicleController>()->speed);
    }
  }
  float stillMax = still.empty() ? 0 : *std::max_element(still.begin(), still.end());
  // Where they end: a pursuer standing by a standing player belongs on the road (the roads are
  // 12 m wide), not on the pavement.
  float endKerb = 0;
  for (size_t i = 0; i < police.size(); ++i) {
    glm::vec3 c = police[i]->transform()->position();
    endKerb = std::max(endKerb, fromRoad(c));
    std::printf("# pursuer %zu ends at %.1f %.1f, %.1f m from the road's centre line\n", i, c.x, c.z, fromRoad(c));
  }
  std::printf("BENCH city_chase_nearest_m %.1f m  # median after 15 s, seed=%u\n", Median(nearest), seed);
  std::printf("BENCH city_chase_all_m %.1f m  # median of every pursuer after 15 s\n", Median(all));
  std::printf("BENCH city_chase_in_view %.2f share  # a pursuer in the chase camera's view, within 60 m\n",
              measured ? double(onScreen) / measured : 0.0);
  std::printf("BENCH city_chase_still_s %.1f s  # the longest any pursuer stood after 3 s\n", stillMax);
  std::printf("BENCH city_chase_spins %d count  # a pursuer sliding 40° off its heading\n", spins);
  std::printf("BENCH city_chase_overshoots %d count  # a pursuer off the road\n", overshoots);
  std::printf("BENCH city_chase_end_from_centre_m %.1f m  # the furthest pursuer from a road's centre line at the end\n", endKerb);
  std::printf("# the player was off the roads %.0f%% of the time\n", 100.0 * offRoad / std::max(frames, 1));
  std::printf("BENCH city_chase_frame_ms %.3f ms  # logic and physics, median\n", Median(frameMs));
  return 0;
}
