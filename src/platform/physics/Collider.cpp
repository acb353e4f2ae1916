/*
 * Builds Bullet shapes from collider fields and registers colliders with the PhysicsWorld.
 * Enabling only queues a collider; the world calls MakeShape at its next flush, and again when it
 * rebuilds the body the collider belongs to. Each MakeShape bakes the given scale into the shape
 * but leaves center to the caller, which places the shape. A null result means there is nothing to
 * collide with.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"

namespace tv {

Collider::State::State() = default;
Collider::State::~State() = default;

Rigidbody* Collider::attachedRigidbody() const {
  if (state_->world) return state_->body;
  // Not registered yet, so no body is recorded: look up the hierarchy instead.
  return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void Collider::OnEnable() {
  if (auto* w = engine().Get<PhysicsWorld>()) w->AddCollider(this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* w = state_->world ? state_->world : state_->pending) w->RemoveCollider(this);
}

Collider::~Collider() {
  if (PhysicsWorld* w = state_->world ? state_->world : state_->pending) w->RemoveCollider(this);
}

// Re-adding only queues the collider, so the new shape appears at the next flush, under a new id.
// One still pending needs nothing, as its shape is not built yet.
void Collider::Rebuild() {
  if (PhysicsWorld* w = state_->world) {
    w->RemoveCollider(this);
    w->AddCollider(this);
  }
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale, bool) const {
  glm::vec3 half = glm::abs(size * scale) * 0.5f;
  // A flat box keeps some thickness: size (1, 0, 1) gives half extents (0.5, 0.001, 0.5).
  return std::make_unique<btBoxShape>(bt::ToBt(glm::max(half, glm::vec3(1e-3f))));
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale, bool) const {
  glm::vec3 s = glm::abs(scale);
  // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 3, 2) gives
  // 1.5.
  return std::make_unique<btSphereShape>(std::max(radius * std::max({s.x, s.y, s.z}), 1e-3f));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale, bool) const {
  glm::vec3 s = glm::abs(scale);
  int axis = direction >= 0 && direction <= 2 ? direction : 1;
  float along = s[axis];
  float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::max(radius * across, 1e-3f);
  // With radius 0.5, height 2 and scale (2, 1, 1) along Y, r is 1 and no straight part is left: a
  // sphere.
  float cyl = std::max(height * along - 2 * r, 0.0f);  // Bullet's height is the straight part
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
  return std::make_unique<btCapsuleShape>(r, cyl);
}

namespace {
struct TriangleData {
  std::vector<btVector3> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
};
}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(const glm::vec3& scale, bool forDynamicBody) const {
  if (!sharedMesh || sharedMesh->positions.empty()) {
    if (gameObject()) log().Warningf("MeshCollider on '{}' has no mesh", gameObject()->name());
    return nullptr;
  }
  const Mesh& m = *sharedMesh;
  if (convex || forDynamicBody) {
    if (!convex && gameObject()) log().Warningf("MeshCollider on '{}' moves with a body: using its convex hull", gameObject()->name());
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, done once below rather than per point.
    for (const glm::vec3& p : m.positions) hull->addPoint(bt::ToBt(p * scale), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
  }
  // Leftover indices are dropped: 8 indices make 2 triangles.
  size_t triCount = m.indices.size() / 3;
  if (triCount == 0) {
    if (gameObject()) log().Warningf("MeshCollider on '{}': mesh has no triangles", gameObject()->name());
    return nullptr;
  }
  auto data = std::make_shared<TriangleData>();
  data->vertices.reserve(m.positions.size());
  for (const glm::vec3& p : m.positions) data->vertices.push_back(bt::ToBt(p * scale));
  for (size_t i = 0; i < triCount * 3; ++i) {
    uint32_t idx = m.indices[i];
    data->indices.push_back(idx < m.positions.size() ? int(idx) : 0);  // a bad index folds onto vertex 0
  }
  btIndexedMesh part;
  part.m_numTriangles = int(triCount);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = int(data->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
  // btVector3 carries a fourth float, so the stride is its full size, not three floats.
  part.m_vertexStride = sizeof(btVector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  data->array.addIndexedMesh(part, PHY_INTEGER);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(&data->array, true);
  data_ = data;  // the shape points into it
  return shape;
}

}  // namespace tv
