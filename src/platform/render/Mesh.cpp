/*
 * Builds simple shapes and works out a mesh's bounding box on demand. The builders add positions,
 * normals and uvs in step, so one index serves all three lists, and they wind triangles
 * counter-clockwise seen from the side the normal points to. The bounds sit in a mutable cache, so
 * even a const read may write to the mesh: two threads must not make the first read after an edit
 * together.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace tv {

const Mesh::BoundsCache& Mesh::Bounds() const {
  BoundsCache& c = bounds_;
  // Count and address catch points added or moved to new storage without a new revision. A point
  // changed in place is noticed only through revision.
  if (c.valid && c.revision == revision && c.count == positions.size() && c.data == positions.data()) return c;
  // The zeros are stored before the empty check, so a mesh without points has both corners at the
  // origin.
  c = {true, revision, positions.size(), positions.data(), glm::vec3(0), glm::vec3(0)};
  if (positions.empty()) return c;
  c.lo = c.hi = positions[0];
  for (auto& p : positions) c.lo = glm::min(c.lo, p), c.hi = glm::max(c.hi, p);
  return c;
}

glm::vec3 Mesh::boundsMin() const { return Bounds().lo; }
glm::vec3 Mesh::boundsMax() const { return Bounds().hi; }

namespace {
// Takes the corners in order around the face. Each face gets four vertices of its own, so its
// normal is not shared and edges stay sharp. With base 4 the triangles are 4, 5, 6 and 4, 6, 7.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
  uint32_t base = uint32_t(m.positions.size());
  for (auto p : {a, b, c, d}) m.positions.push_back(p), m.normals.push_back(n);
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

std::shared_ptr<Mesh> Mesh::Box(glm::vec3 size) {
  auto m = std::make_shared<Mesh>();
  m->name = "Box";
  glm::vec3 h = size * 0.5f;
  // Counter-clockwise seen from outside.
  AddQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
  AddQuad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
  AddQuad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
  AddQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
  AddQuad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
  AddQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
  return m;
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth) {
  auto m = std::make_shared<Mesh>();
  m->name = "Plane";
  float x = width * 0.5f, z = depth * 0.5f;
  AddQuad(*m, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, 1, 0});
  return m;
}

// Rings run from the top pole to the bottom one. Pass at least 4 segments: a single ring step
// would have only the two poles. The last column repeats the first with u = 1, so the texture does
// not run backwards across the seam. 16 segments give 9 rows of 17 vertices.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Sphere";
  int rings = segments / 2;
  for (int r = 0; r <= rings; ++r) {
    float v = float(r) / rings, phi = v * glm::pi<float>();
    for (int s = 0; s <= segments; ++s) {
      float u = float(s) / segments, theta = u * glm::two_pi<float>();
      glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m->positions.push_back(n * radius);
      m->normals.push_back(n);
      m->uvs.push_back({u, v});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // b lies straight below a, one row of segments + 1 further on.
      uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
      m->indices.insert(m->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  float h = height * 0.5f;
  // Vertices come in pairs, bottom then top, so column s holds indices 2s and 2s + 1.
  for (int s = 0; s <= segments; ++s) {
    float u = float(s) / segments, a = u * glm::two_pi<float>();
    glm::vec3 n(std::cos(a), 0, std::sin(a));
    m->positions.push_back({n.x * radius, -h, n.z * radius});
    m->positions.push_back({n.x * radius, h, n.z * radius});
    m->normals.push_back(n);
    m->normals.push_back(n);
    m->uvs.push_back({u, 0});
    m->uvs.push_back({u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t a = 2 * s;
    m->indices.insert(m->indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
  // The caps repeat the rim with normals straight down or up; sharing the side's vertices would
  // shade the edge as if it were round.
  for (int cap = 0; cap < 2; ++cap) {
    float y = cap ? h : -h;
    glm::vec3 n(0, cap ? 1 : -1, 0);
    uint32_t centre = uint32_t(m->positions.size());
    m->positions.push_back({0, y, 0});
    m->normals.push_back(n);
    m->uvs.push_back({0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      float a = float(s) / segments * glm::two_pi<float>();
      m->positions.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
      m->normals.push_back(n);
      m->uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
      uint32_t a = centre + 1 + s;
      // The caps are seen from opposite sides, so the top one swaps its last two corners to face
      // outwards.
      if (cap) m->indices.insert(m->indices.end(), {centre, a + 1, a});
      else m->indices.insert(m->indices.end(), {centre, a, a + 1});
    }
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::Wheel(float radius, float width, int segments) {
  auto m = Cylinder(radius, width, segments);
  m->name = "Wheel";
  // Lay the cylinder's Y axis along X: (x, y, z) -> (y, x, -z) keeps the winding.
  for (auto* list : {&m->positions, &m->normals})
    for (auto& p : *list) p = glm::vec3(p.y, p.x, -p.z);
  return m;
}

}  // namespace tv
