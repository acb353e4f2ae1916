#include "platform/traffic/TrafficSpawner.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/vehicle/VehicleBuilder.h"

namespace tv {

void TrafficSpawner::RegisterOperations() {
  Field("count", &TrafficSpawner::count);
  Field("spacing", &TrafficSpawner::spacing);
  Field("cruiseKmh", &TrafficSpawner::cruiseKmh);
  Field("visuals", &TrafficSpawner::visuals);
  Field("colours", &TrafficSpawner::colours);
  Field("keepClearOf", &TrafficSpawner::keepClearOf);
  Field("keepClearRadius", &TrafficSpawner::keepClearRadius);
}

void TrafficSpawner::OnStart() {
  if (spawned == 0) Spawn();
}

void TrafficSpawner::Spawn() {
  RoadNetwork* net = RoadNetwork::instance.get();
  size_t roads = net ? std::min(net->edgeFrom.size(), net->edgeTo.size()) : 0;
  if (!net || roads == 0) {
    log().Warning("TrafficSpawner: no road network; no traffic");
    return;
  }
  // Every lane, one per direction of each road, with the stretch clear of the junctions at both
  // ends (15 m after the one behind, 18 m before the one ahead).
  struct Lane {
    int a, b;
    float length, span;
  };
  std::vector<Lane> lanes;
  const int n = int(net->nodes.size());
  for (size_t k = 0; k < roads; ++k) {
    int a = net->edgeFrom[k], b = net->edgeTo[k];
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) continue;
    float length = glm::distance(net->nodes[a], net->nodes[b]);
    if (length < 33) continue;
    lanes.push_back({a, b, length, length - 33});
    lanes.push_back({b, a, length, length - 33});
  }
  // Cars are spaced along their own lane: the oncoming lane beside them is no obstacle. Closer
  // together (down to 7 m) when the lanes could not hold `count` cars at the wanted spacing.
  auto capacity = [&lanes](float gap) {
    int c = 0;
    for (const Lane& l : lanes) c += int(l.span / gap) + 1;
    return c;
  };
  float gap = std::max(spacing, 7.0f);
  while (gap > 7 && capacity(gap) < count) gap = std::max(7.0f, gap - 0.5f);
  struct Slot {
    const Lane* lane;
    float along;
  };
  std::vector<Slot> slots;
  for (const Lane& l : lanes) {
    int inLane = int(l.span / gap) + 1;
    float shift = GameRandom::Range(0.0f, l.span - (inLane - 1) * gap);
    for (int j = 0; j < inLane; ++j) {
      float along = 15 + shift + j * gap;
      glm::vec3 p = net->LanePoint(l.a, l.b, along / l.length);
      bool clear = true;
      for (auto& keep : keepClearOf)
        if (Transform* kt = keep.get()) clear &= glm::distance(glm::vec2(p.x, p.z), glm::vec2(kt->position().x, kt->position().z)) >= keepClearRadius;
      if (clear) slots.push_back({&l, along});
    }
  }
  // A random choice of the free slots: shuffled, the first `count` taken.
  for (int i = int(slots.size()) - 1; i > 0; --i) std::swap(slots[i], slots[GameRandom::Range(0, i + 1)]);
  if (count > int(slots.size()))
    log().Warningf("TrafficSpawner: the lanes hold {} cars {} m apart; {} asked", slots.size(), gap, count);
  for (int i = 0; i < count && i < int(slots.size()); ++i) {
    const Lane& l = *slots[i].lane;
    VehicleBlueprint bp;
    bp.name = "TrafficCar_" + std::to_string(i);
    bp.visuals = visuals;
    if (!colours.empty()) bp.color = colours[GameRandom::Range(0, int(colours.size()))];
    glm::vec3 p = net->LanePoint(l.a, l.b, slots[i].along / l.length);
    glm::vec3 d = net->LaneDirection(l.a, l.b);
    glm::quat facing = glm::quatLookAt(-d, glm::vec3(0, 1, 0));
    GameObject* car = BuildVehicle(world(), bp, p + glm::vec3(0, 0.7f, 0), facing);
    car->transform()->SetParent(transform(), true);
    auto* tc = car->AddComponent<TrafficCar>();
    tc->fromNode = l.a;
    tc->toNode = l.b;
    tc->cruiseKmh = cruiseKmh * GameRandom::Range(0.85f, 1.1f);
    ++spawned;
  }
}

}  // namespace tv
