/*
 * Turns shape settings from a scene file into a mesh and, where no material was given, a material
 * of the chosen colour. OnCreate reads the fields once, so they must be set before it runs.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

namespace {

std::shared_ptr<Mesh> MakeShape(const std::string& shape, glm::vec3 size, int segments) {
  // Two segments enclose no area, so 2 becomes 3; 1000 becomes 256.
  segments = std::clamp(segments, 3, 256);
  if (shape == "box") return Mesh::Box(size);
  if (shape == "plane") return Mesh::Plane(size.x, size.z);
  if (shape == "cylinder") return Mesh::Cylinder(size.x, size.y, segments);
  if (shape == "sphere") return Mesh::Sphere(size.x, segments);
  return nullptr;
}

}  // namespace

void MeshRenderer::OnCreate() {
  // A mesh set in code wins over the shape, and its materials are then left alone.
  if (shape.empty() || mesh) return;
  mesh = MakeShape(shape, size, segments);
  if (!mesh) {
    log().Warningf("MeshRenderer on '{}': unknown shape '{}' (box, plane, cylinder, sphere); nothing is drawn", gameObject()->name(),
                   shape);
    return;
  }
  // Materials handed over beforehand are kept, and color and emission then go unused.
  if (sharedMaterials.empty()) {
    auto m = Material::Make(gameObject()->name(), color);
    m->emission = emission;
    SetSharedMaterial(std::move(m));
  }
}

void MeshRenderer::RegisterOperations() {
  Field("shape", &MeshRenderer::shape);
  Field("size", &MeshRenderer::size);
  Field("segments", &MeshRenderer::segments);
  Field("color", &MeshRenderer::color);
  Field("emission", &MeshRenderer::emission);
  Field("castShadows", &MeshRenderer::castShadows);
  Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace tv
