#include "platform/traffic/TrafficSpawner.h"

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
  // Closer together when the lanes could not hold `count` cars at the wanted spacing.
  float lanes = 0;
  for (size_t k = 0; k < roads; ++k) lanes += 2 * std::max(0.0f, glm::distance(net->nodes[net->edgeFrom[k]], net->nodes[net->edgeTo[k]]) - 33);
  float gap = count > 0 ? std::min(spacing, 0.6f * lanes / count) : spacing;
  gap = std::max(gap, 7.0f);
  std::vector<glm::vec3> taken;
  for (int i = 0, tries = 0; i < count && tries < count * 60; ++tries) {
    int k = GameRandom::Range(0, int(roads));
    bool forward = GameRandom::Value() < 0.5f;
    int a = forward ? net->edgeFrom[k] : net->edgeTo[k], b = forward ? net->edgeTo[k] : net->edgeFrom[k];
    float length = glm::distance(net->nodes[a], net->nodes[b]);
    if (length < 30) continue;
    // Clear of the junctions at both ends.
    float t = GameRandom::Range(15.0f / length, 1 - 18.0f / length);
    glm::vec3 p = net->LanePoint(a, b, t);
    bool clear = true;
    for (auto& q : taken) clear &= glm::distance(p, q) >= gap;
    for (auto& keep : keepClearOf)
      if (Transform* kt = keep.get()) clear &= glm::distance(glm::vec2(p.x, p.z), glm::vec2(kt->position().x, kt->position().z)) >= keepClearRadius;
    if (!clear) continue;
    taken.push_back(p);
    VehicleBlueprint bp;
    bp.name = "TrafficCar_" + std::to_string(i);
    bp.visuals = visuals;
    if (!colours.empty()) bp.color = colours[GameRandom::Range(0, int(colours.size()))];
    glm::vec3 d = net->LaneDirection(a, b);
    glm::quat facing = glm::quatLookAt(-d, glm::vec3(0, 1, 0));
    GameObject* car = BuildVehicle(world(), bp, p + glm::vec3(0, 0.7f, 0), facing);
    car->transform()->SetParent(transform(), true);
    auto* tc = car->AddComponent<TrafficCar>();
    tc->fromNode = a;
    tc->toNode = b;
    tc->cruiseKmh = cruiseKmh * GameRandom::Range(0.85f, 1.1f);
    ++i;
    ++spawned;
  }
}

}  // namespace tv
