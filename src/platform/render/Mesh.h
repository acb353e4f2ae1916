#pragma once
// Triangle meshes, built from simple shapes or from data. Shared between renderers by pointer.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace tv {

struct Mesh {
  std::string name;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;  // triangles
  uint64_t revision = 0;          // bump after editing so GPU copies refresh

  // Computed once per revision (and again when positions are added or moved to new storage):
  // fitting parts reads the bounds of shared models on every record load.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;

  // Unit shapes centred on the origin (size 1 along each axis unless stated).
  static std::shared_ptr<Mesh> Box(glm::vec3 size = glm::vec3(1));
  static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10);    // in XZ, facing +Y
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 16);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1, int segments = 20);  // axis Y
  // A wheel: a cylinder on the X axis (the axle), width along X.
  static std::shared_ptr<Mesh> Wheel(float radius = 0.35f, float width = 0.25f, int segments = 20);

 private:
  struct BoundsCache {
    bool valid = false;
    uint64_t revision = 0;
    size_t count = 0;
    const glm::vec3* data = nullptr;
    glm::vec3 lo{0}, hi{0};
  };
  const BoundsCache& Bounds() const;
  mutable BoundsCache bounds_;
};

}  // namespace tv
