#pragma once
// Draws a mesh with its materials at its object's transform. Code hands it a mesh and materials;
// a scene file names a primitive (`shape` with `size`) and the colour of its own material, made
// when the component is created.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace tv {

class MeshRenderer : public Component {
 public:
  using RegistryBase = MeshRenderer;  // listed by World::Registered while active and enabled
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> sharedMaterials;  // one per submesh; usually one
  bool castShadows = true;
  bool receiveShadows = true;
  // Far copies: beyond a level's distance (m from the camera to the mesh's middle) the scene draws
  // its mesh in place of `mesh`, the farthest level passed winning: fewer vertices where the detail
  // is a pixel or two. A level without a mesh or with a distance of 0 is skipped.
  struct DetailLevel {
    std::shared_ptr<Mesh> mesh;
    float distance = 0;
  };
  std::vector<DetailLevel> lods;
  // A cheaper stand-in for the shadow pass, which draws a moving caster every frame; it must fit
  // inside `mesh`'s bounds. None: `mesh` casts.
  std::shared_ptr<Mesh> shadowMesh;
  // Scene-set: "box" (size x y z), "plane" (x by z, facing +Y), "cylinder" (radius x, height y,
  // axis Y), "sphere" (radius x); empty: the mesh is set in code. `segments` for round shapes.
  std::string shape;
  glm::vec3 size{1, 1, 1};
  int segments = 20;
  glm::vec4 color{1, 1, 1, 1};   // of the material made with the shape
  glm::vec3 emission{0, 0, 0};

  void OnCreate() override;
  void RegisterOperations() override;

  std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials[0] = std::move(m);
  }
  // This renderer's own copy of its first material (made on first use), for a change that
  // must not show on other copies.
  Material& OwnMaterial() {
    if (!ownCopy_ || sharedMaterials.empty()) {
      auto copy = std::make_shared<Material>(sharedMaterials.empty() ? Material{} : *sharedMaterials[0]);
      SetSharedMaterial(copy);
      ownCopy_ = true;
    }
    return *sharedMaterials[0];
  }

 private:
  bool ownCopy_ = false;
};

}  // namespace tv
