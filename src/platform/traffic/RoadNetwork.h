#pragma once
// The road graph traffic drives on: junction points joined by two-way roads, one lane each way
// (right-hand traffic, `laneOffset` from the centre line). Junctions with more than two roads
// have signals: roads running along X and roads running along Z get green in turn.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class RoadNetwork : public Component {
 public:
  static inline Ref<RoadNetwork> instance;

  std::vector<glm::vec3> nodes;
  std::vector<int> edgeFrom, edgeTo;  // parallel: road k joins nodes edgeFrom[k] and edgeTo[k]
  float laneOffset = 2.0f;            // m right of the centre line
  bool signals = true;                // false: every junction is always green
  float greenSeconds = 9;             // each signal phase
  float signalOffsetPerNode = 2.3f;   // s: neighbouring junctions do not switch together
  // s at the start of each phase with every road red, so the cars still crossing on the last
  // green clear the junction before the cross road sets off.
  float clearSeconds = 2;

  int AddNode(glm::vec3 p);
  void AddRoad(int a, int b);
  const std::vector<int>& Neighbours(int node);
  int degree(int node) { return int(Neighbours(node).size()); }
  // Right-hand lane point of the road from `a` to `b`, `t` of the way (0..1).
  glm::vec3 LanePoint(int a, int b, float t) const;
  glm::vec3 LaneDirection(int a, int b) const;
  // Whether a car arriving at `node` from `from` may enter the junction at game time `time`.
  bool Green(int node, int from, double time);
  // The next node after arriving at `node` from `from`: a random road other than the way back
  // (the way back at a dead end). `pick` is a uniform draw in [0, 1).
  int NextNode(int node, int from, float pick);
  // The road nearest to a point on the ground (-1: none), and how far along it (0 at edgeFrom).
  int NearestRoad(glm::vec3 p, float* along = nullptr) const;
  // The junctions to pass, in order, on the shortest drive along the roads from one point to
  // another (each taken on its nearest road); empty when both are on the same road. With a
  // heading, starting towards the end of the road behind costs `turnBack` metres more.
  std::vector<int> Route(glm::vec3 from, glm::vec3 to, glm::vec3 heading = glm::vec3(0), float turnBack = 0);

  void OnEnable() override { SetInstance(instance); }
  void RegisterOperations() override;

 private:
  void BuildAdjacency();
  std::vector<std::vector<int>> adjacency_;
  size_t builtFor_ = size_t(-1);
};

}  // namespace tv
