#include "game/stunts/TrackPiece.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace tv {

namespace {

void Quad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
  glm::vec3 n = glm::normalize(glm::cross(b - a, d - a));
  uint32_t base = uint32_t(m.positions.size());
  for (glm::vec3 p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back({0, 0});
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A strip of road between two rails of points (left and right edges, surface up = the quads'
// front face), with an underside 0.1 m below so it shows from below too (not in the same plane:
// the two faces would fight over every pixel).
void Strip(Mesh& m, const std::vector<glm::vec3>& left, const std::vector<glm::vec3>& right, bool underside) {
  const glm::vec3 down{0, -0.1f, 0};
  for (size_t i = 0; i + 1 < left.size(); ++i) {
    Quad(m, left[i], right[i], right[i + 1], left[i + 1]);
    if (underside) Quad(m, left[i + 1] + down, right[i + 1] + down, right[i] + down, left[i] + down);
  }
}

}  // namespace

void TrackPiece::RegisterOperations() {
  Field("shape", &TrackPiece::shape);
  Field("size", &TrackPiece::size);
  Field("radius", &TrackPiece::radius);
  Field("angle", &TrackPiece::angle);
  Field("bank", &TrackPiece::bank);
  Field("color", &TrackPiece::color);
  Field("friction", &TrackPiece::friction);
  Field("kinematic", &TrackPiece::kinematic);
  Field("solid", &TrackPiece::solid);
}

std::shared_ptr<Mesh> TrackPiece::MakeMesh(bool forLooks) const {
  auto m = std::make_shared<Mesh>();
  float w = size.x * 0.5f;
  if (shape == Ramp) {
    m->name = "Ramp";
    float L = size.z * 0.5f, H = size.y;
    glm::vec3 bl{-w, 0, -L}, br{w, 0, -L}, tl{-w, H, L}, tr{w, H, L}, fl{-w, 0, L}, fr{w, 0, L};
    Quad(*m, bl, br, tr, tl);  // the slope, facing up and back
    Quad(*m, fl, fr, br, bl);  // bottom
    Quad(*m, fr, fl, tl, tr);  // the steep end
    Quad(*m, br, fr, tr, tr);  // right side (a triangle)
    Quad(*m, fl, bl, tl, tl);  // left side
  } else if (shape == Curve) {
    m->name = "Curve";
    const int n = std::max(4, int(std::abs(angle) / 5));
    float dir = angle >= 0 ? 1.0f : -1.0f;  // right turn: centre on +X
    std::vector<glm::vec3> left, right;
    for (int i = 0; i <= n; ++i) {
      float a = glm::radians(std::abs(angle)) * float(i) / n;
      // The banking eases in and out, so both ends meet flat road.
      float rise = w * std::sin(glm::radians(bank)) * std::sin(glm::pi<float>() * float(i) / n);
      glm::vec3 centre{dir * radius, 0, 0};
      glm::vec3 toCar{-dir * std::cos(a), 0, std::sin(a)};  // from the centre to the road's middle line
      glm::vec3 mid = centre + toCar * radius;
      glm::vec3 out = toCar;  // outward
      glm::vec3 outer = mid + out * w + glm::vec3(0, rise, 0), inner = mid - out * w - glm::vec3(0, rise, 0);
      // Left/right as seen driving: on a right turn the outer edge is on the left.
      left.push_back(dir > 0 ? outer : inner);
      right.push_back(dir > 0 ? inner : outer);
    }
    Strip(*m, left, right, forLooks);
  } else {
    return nullptr;
  }
  return m;
}

void TrackPiece::OnCreate() {
  GameObject* o = gameObject();
  if (!solid && shape != Volume) {
    // seen only
  } else if (shape == Box || shape == Volume) {
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = shape == Volume;
    box->material.friction = friction;
  } else if (auto mesh = MakeMesh(false)) {
    auto* mc = o->AddComponent<MeshCollider>();
    mc->sharedMesh = mesh;
    mc->material.friction = friction;
  }
  if (kinematic) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
  }
  if (shape == Volume && color.a <= 0) return;
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->mesh = shape == Box || shape == Volume ? Mesh::Box(size) : MakeMesh(true);
  mr->SetSharedMaterial(Material::Make("Track", color));
  // A thin curved road shades itself in stripes from the shadow map: curves cast no shadow.
  mr->castShadows = color.a >= 1 && shape != Curve;
}

}  // namespace tv
