/*
 * Stores a road graph as parallel arrays and answers a car's questions about it: where a lane
 * runs, whether a junction is green, which road to take next and how to reach a point. Neighbour
 * lists are built from the arrays when first asked for and again when the counts change, so no
 * separate build call is needed. Signals keep no state; their phase is worked out from the time
 * passed in. Route projects both ends onto their nearest roads, then searches the neighbour lists
 * between them.
 */
#include "platform/traffic/RoadNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  Field("clearSeconds", &RoadNetwork::clearSeconds);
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
    // Bad indices and loops are dropped here, so whatever the lists hold can index `nodes`
    // directly.
    if (a < 0 || b < 0 || a >= int(nodes.size()) || b >= int(nodes.size()) || a == b) continue;
    adjacency_[a].push_back(b);
    adjacency_[b].push_back(a);
  }
  // The key covers counts only: moving a node needs no rebuild, since the lists hold indices and
  // not positions.
  builtFor_ = nodes.size() * 1000003u + n;
}

const std::vector<int>& RoadNetwork::Neighbours(int node) {
  size_t key = nodes.size() * 1000003u + std::min(edgeFrom.size(), edgeTo.size());
  if (key != builtFor_) BuildAdjacency();
  static const std::vector<int> none;
  // The reference lasts until the next rebuild, so don't keep it across added nodes or roads.
  return node >= 0 && node < int(adjacency_.size()) ? adjacency_[node] : none;
}

// Both indices must be valid. Height is ignored, and two nodes at one spot give +Z rather than a
// division by zero.
glm::vec3 RoadNetwork::LaneDirection(int a, int b) const {
  glm::vec3 d = nodes[b] - nodes[a];
  d.y = 0;
  float len = glm::length(d);
  return len > 1e-4f ? d / len : glm::vec3(0, 0, 1);
}

glm::vec3 RoadNetwork::LanePoint(int a, int b, float t) const {
  glm::vec3 d = LaneDirection(a, b);
  // Heading +Z gives +X as right, so swapping `a` and `b` yields the opposite lane.
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), d);
  return glm::mix(nodes[a], nodes[b], t) + right * laneOffset;
}

bool RoadNetwork::Green(int node, int from, double time) {
  if (!signals || degree(node) <= 2 || from < 0) return true;
  glm::vec3 d = LaneDirection(from, node);
  bool alongX = std::abs(d.x) > std::abs(d.z);
  double t = (time + node * signalOffsetPerNode) / greenSeconds;
  int phase = int(std::floor(t)) & 1;
  // With the defaults, node 0 at 10 s is 1 s into phase 1, so all wait; at 12 s the Z roads have
  // green.
  if ((t - std::floor(t)) * greenSeconds < clearSeconds) return false;
  return alongX == (phase == 0);
}

int RoadNetwork::NextNode(int node, int from, float pick) {
  const auto& next = Neighbours(node);
  if (next.empty()) return from;
  std::vector<int> choices;
  for (int n : next)
    if (n != from) choices.push_back(n);
  if (choices.empty()) return from;
  // The cap keeps a `pick` of 1 inside the list.
  int i = std::min(int(pick * choices.size()), int(choices.size()) - 1);
  return choices[i];
}

int RoadNetwork::NearestRoad(glm::vec3 p, float* along) const {
  size_t n = std::min(edgeFrom.size(), edgeTo.size());
  int best = -1;
  float bestDist = std::numeric_limits<float>::max(), bestT = 0;
  for (size_t k = 0; k < n; ++k) {
    int a = edgeFrom[k], b = edgeTo[k];
    if (a < 0 || b < 0 || a >= int(nodes.size()) || b >= int(nodes.size()) || a == b) continue;
    glm::vec2 pa(nodes[a].x, nodes[a].z), ab = glm::vec2(nodes[b].x, nodes[b].z) - pa, q(p.x, p.z);
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-6f ? std::clamp(glm::dot(q - pa, ab) / len2, 0.0f, 1.0f) : 0.0f;
    float d = glm::distance(q, pa + ab * t);
    // On a tie the road added first wins.
    if (d < bestDist) best = int(k), bestDist = d, bestT = t;
  }
  if (along) *along = bestT;
  return best;
}

std::vector<int> RoadNetwork::Route(glm::vec3 from, glm::vec3 to, glm::vec3 heading, float turnBack) {
  float s = 0, e = 0;
  int roadFrom = NearestRoad(from, &s), roadTo = NearestRoad(to, &e);
  if (roadFrom < 0 || roadTo < 0 || roadFrom == roadTo) return {};
  auto flat = [](glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); };
  int n = int(nodes.size());
  // Dijkstra from both ends of the start road, each costing the way to it.
  std::vector<float> cost(n, std::numeric_limits<float>::max());
  std::vector<int> prev(n, -1);
  std::vector<bool> done(n, false);
  int a = edgeFrom[roadFrom], b = edgeTo[roadFrom];
  float len = flat(nodes[a], nodes[b]);
  cost[a] = s * len;
  cost[b] = (1 - s) * len;
  for (int end : {a, b})
    if (glm::dot(glm::vec2(heading.x, heading.z), glm::vec2(nodes[end].x - from.x, nodes[end].z - from.z)) < 0) cost[end] += turnBack;
  for (int round = 0; round < n; ++round) {
    int u = -1;
    for (int i = 0; i < n; ++i)
      if (!done[i] && cost[i] < std::numeric_limits<float>::max() && (u < 0 || cost[i] < cost[u])) u = i;
    if (u < 0) break;
    done[u] = true;
    for (int v : Neighbours(u)) {
      float c = cost[u] + flat(nodes[u], nodes[v]);
      if (c < cost[v]) cost[v] = c, prev[v] = u;
    }
  }
  int c = edgeFrom[roadTo], d = edgeTo[roadTo];
  float len2 = flat(nodes[c], nodes[d]);
  float viaC = cost[c] + e * len2, viaD = cost[d] + (1 - e) * len2;
  int last = viaC <= viaD ? c : d;
  // The target road joins `c` and `d`, so if one is unreachable both are.
  if (cost[last] == std::numeric_limits<float>::max()) return {};
  std::vector<int> route;
  // `prev` stays -1 at the starting end, which stops the walk.
  for (int v = last; v >= 0; v = prev[v]) route.push_back(v);
  std::reverse(route.begin(), route.end());
  return route;
}

}  // namespace tv
