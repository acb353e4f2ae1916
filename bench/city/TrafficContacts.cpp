// How often traffic cars touch each other in the real city ("Gameplay_City", free roam, the
// player's car parked at its spawn): seeds × game seconds, each contact printed with what both
// cars were doing, and the total. Prints; asserts nothing.
//   tv_city_contacts [FIRST_SEED] [SEEDS] [SECONDS] [CARS]   (1, 12, 300, 30)
//   TRACE=13,19 TRACE_FROM=4 TRACE_TO=8: also those cars' states every tenth of a second
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "common/HeadlessCity.h"
#include "game/city/Gameplay_Handler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleController.h"

using namespace tv;

namespace {

// What a car is doing, in a few words: its road, its next one and how it turns there.
std::string State(TrafficCar* c) {
  RoadNetwork* net = RoadNetwork::instance.get();
  const char* turn = "?";
  int next = c->plannedNext();
  if (net && next >= 0 && next != c->toNode) {
    glm::vec3 d = net->LaneDirection(c->fromNode, c->toNode), d2 = net->LaneDirection(c->toNode, next);
    float side = glm::dot(d2, glm::cross(glm::vec3(0, 1, 0), d));
    turn = side < -0.5f ? "left" : side > 0.5f ? "right" : "straight";
  }
  char buf[200];
  auto* v = c->gameObject()->GetComponent<VehicleController>();
  std::snprintf(buf, sizeof buf, "%s %d->%d next %d (%s) %.0f km/h%s%s%s", c->gameObject()->name().c_str(), c->fromNode,
                c->toNode, next, turn, v ? v->speed : 0.0f, c->givingWay ? " giving-way" : "",
                c->waitingAtSignal ? " at-red" : "", c->passing ? " passing" : "");
  return buf;
}

struct Counter : Component {
  std::map<std::pair<GameObject*, GameObject*>, double>* last = nullptr;
  int* contacts = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    auto* me = gameObject()->GetComponent<TrafficCar>();
    auto* other = c.gameObject ? c.gameObject->GetComponent<TrafficCar>() : nullptr;
    if (!me || !other || gameObject() > c.gameObject) return;  // each pair once, from its lower side
    double now = engine().time().time();
    auto& at = (*last)[{gameObject(), c.gameObject}];
    // A scrape that parts and touches again within seconds is the same contact.
    if (at > 0 && now - at < 5) return;
    at = now;
    ++*contacts;
    glm::vec3 p = transform()->position();
    std::printf("# contact t=%.1f at (%.0f, %.0f): %s | %s\n", now, p.x, p.z, State(me).c_str(), State(other).c_str());
  }
};

int Run(unsigned seed, float seconds, int cars) {
  int contacts = 0;
  {
    bench::HeadlessCity game("tv_city_contacts", TORQUEVILLE_ASSETS_DIR);
    Engine& engine = game.engine;
    GameRandom::Seed(seed);
    engine.scenes().LoadScene("Gameplay_City");
    engine.scenes().ApplyPendingSwitch();
    if (auto* spawner = engine.world().FindObjectOfType<TrafficSpawner>()) spawner->count = cars;
    engine.StepFrame(1);
    if (!Gameplay_Handler::instance.get()) {
      std::fprintf(stderr, "no city: the scene did not load\n");
      return -1;
    }
    std::map<std::pair<GameObject*, GameObject*>, double> last;
    for (TrafficCar* c : engine.world().FindObjectsOfType<TrafficCar>()) {
      auto* k = c->gameObject()->AddComponent<Counter>();
      k->last = &last;
      k->contacts = &contacts;
    }
    // TRACE=13,19 [TRACE_FROM=S TRACE_TO=S]: those cars' states every tenth of a second, to see
    // how a contact came about.
    std::vector<TrafficCar*> traced;
    if (const char* names = std::getenv("TRACE"))
      for (const char* q = names; *q;) {
        std::string name = "TrafficCar_" + std::to_string(std::atoi(q));
        for (TrafficCar* c : engine.world().FindObjectsOfType<TrafficCar>())
          if (c->gameObject()->name() == name) traced.push_back(c);
        while (*q && *q != ',') ++q;
        if (*q) ++q;
      }
    const double from = std::getenv("TRACE_FROM") ? std::atof(std::getenv("TRACE_FROM")) : 0;
    const double to = std::getenv("TRACE_TO") ? std::atof(std::getenv("TRACE_TO")) : 1e9;
    for (int f = 0; f < int(seconds * 60); ++f) {
      engine.StepFrame(1);
      double now = engine.time().time();
      if (traced.empty() || f % 6 != 0 || now < from || now > to) continue;
      for (TrafficCar* c : traced) {
        glm::vec3 p = c->transform()->position(), fw = c->transform()->forward();
        std::printf("# t=%.1f (%.1f, %.1f) facing (%.2f, %.2f) %s%s%s\n", now, p.x, p.z, fw.x, fw.z, State(c).c_str(),
                    c->blockedAhead ? " blocked" : "", c->recovering ? " recovering" : "");
      }
    }
    int respawns = 0;
    for (TrafficCar* c : engine.world().FindObjectsOfType<TrafficCar>()) respawns += c->respawns;
    std::printf("# seed=%u contacts=%d respawns=%d\n", seed, contacts, respawns);
  }
  return contacts;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned first = argc > 1 ? unsigned(std::atoi(argv[1])) : 1;
  const int seeds = argc > 2 ? std::atoi(argv[2]) : 12;
  const float seconds = argc > 3 ? float(std::atof(argv[3])) : 300;
  const int cars = argc > 4 ? std::atoi(argv[4]) : 30;
  int total = 0;
  for (int s = 0; s < seeds; ++s) {
    int n = Run(first + unsigned(s), seconds, cars);
    if (n < 0) return 1;
    total += n;
    std::fflush(stdout);
  }
  std::printf("BENCH city_traffic_contacts %d contacts  # seeds %u..%u, %.0f s each, %d cars\n", total, first,
              first + unsigned(seeds) - 1, seconds, cars);
  return 0;
}
