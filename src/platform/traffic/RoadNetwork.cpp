#include "platform/traffic/RoadNetwork.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace tv {

void RoadNetwork::RegisterOperations() {
  Field("nodes", &RoadNetwork::nodes);
  Field("edgeFrom", &RoadNetwork::edgeFrom);
  Field("edgeTo", &RoadNetwork::edgeTo);
  Field("laneOffset", &RoadNetwork::laneOffset);
  Field("signals", &RoadNetwork::signals);
  Field("greenSeconds", &RoadNetwork::greenSeconds);
  Field("signalOffsetPerNode", &RoadNetwork::signalOffsetPerNode);
}

int RoadNetwork::AddNode(glm::vec3 p) {
  nodes.push_back(p);
  return int(nodes.size()) - 1;
}

void RoadNetwork::AddRoad(int a, int b) {
  edgeFrom.push_back(a);
  edgeTo.push_back(b);
}

void RoadNetwork::BuildAdjacency() {
  size_t n = std::min(edgeFrom.size(), edgeTo.size());
  adjacency_.assign(nodes.size(), {});
  for (size_t k = 0; k < n; ++k) {
    int a = edgeFrom[k], b = edgeTo[k];
    if (a < 0 || b < 0 || a >= int(nodes.size()) || b >= int(nodes.size()) || a == b) continue;
    adjacency_[a].push_back(b);
    adjacency_[b].push_back(a);
  }
  builtFor_ = nodes.size() * 1000003u + n;
}

const std::vector<int>& RoadNetwork::Neighbours(int node) {
  size_t key = nodes.size() * 1000003u + std::min(edgeFrom.size(), edgeTo.size());
  if (key != builtFor_) BuildAdjacency();
  static const std::vector<int> none;
  return node >= 0 && node < int(adjacency_.size()) ? adjacency_[node] : none;
}

glm::vec3 RoadNetwork::LaneDirection(int a, int b) const {
  glm::vec3 d = nodes[b] - nodes[a];
  d.y = 0;
  float len = glm::length(d);
  return len > 1e-4f ? d / len : glm::vec3(0, 0, 1);
}

glm::vec3 RoadNetwork::LanePoint(int a, int b, float t) const {
  glm::vec3 d = LaneDirection(a, b);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), d);
  return glm::mix(nodes[a], nodes[b], t) + right * laneOffset;
}

bool RoadNetwork::Green(int node, int from, double time) {
  if (!signals || degree(node) <= 2 || from < 0) return true;
  glm::vec3 d = LaneDirection(from, node);
  bool alongX = std::abs(d.x) > std::abs(d.z);
  int phase = int(std::floor((time + node * signalOffsetPerNode) / greenSeconds)) & 1;
  return alongX == (phase == 0);
}

int RoadNetwork::NextNode(int node, int from, float pick) {
  const auto& next = Neighbours(node);
  if (next.empty()) return from;
  std::vector<int> choices;
  for (int n : next)
    if (n != from) choices.push_back(n);
  if (choices.empty()) return from;
  int i = std::min(int(pick * choices.size()), int(choices.size()) - 1);
  return choices[i];
}

}  // namespace tv
