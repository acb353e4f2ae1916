#pragma once
// Colliders: box, sphere, capsule and mesh. A collider under a Rigidbody (on its object or a
// child without its own body) becomes part of that body's shape; any other collider is static.
// A trigger never pushes anything: it reports enter / stay / exit after each physics step.
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/Fresh.h"

class btCollisionShape;
class btCollisionObject;

namespace tv {

class Rigidbody;
class PhysicsWorld;
struct Mesh;

// Surface response. Friction of two touching surfaces multiplies; so does bounciness.
struct PhysicsMaterial {
  float friction = 0.6f;    // Coulomb coefficient, 0 = ice
  float bounciness = 0.0f;  // restitution 0..1
};

struct ColliderDef {
  bool isTrigger = false;
  glm::vec3 center{0};  // offset in the object's local space
  PhysicsMaterial material;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0};
  PhysicsMaterial material;

  void Apply(const ColliderDef& def) {
    isTrigger = def.isTrigger;
    center = def.center;
    material = def.material;
  }
  // The body this collider moves with (null for a static collider).
  Rigidbody* attachedRigidbody() const;
  // Stable registration number: contact events are ordered by it.
  uint32_t id() const { return state_->id; }
  // Call after changing a shape field (size, radius, trigger flag, a trigger's centre) of a live
  // collider.
  void Rebuild();

  // The shape in this collider's object space, scaled; null when the data is unusable.
  virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forDynamicBody) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  // Scene-set: the trigger flag and the offset; each shape adds its sizes.
  void RegisterOperations() override {
    Field("isTrigger", &Collider::isTrigger);
    Field("center", &Collider::center);
  }
  ~Collider() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  struct State {
    State();
    ~State();  // out of line: the Bullet types are incomplete here
    PhysicsWorld* pending = nullptr;  // waiting for this world's next Flush
    PhysicsWorld* world = nullptr;  // set while registered
    uint32_t id = 0;
    Rigidbody* body = nullptr;      // compound owner, when part of a body's shape
    int childIndex = -1;
    btCollisionObject* object = nullptr;  // own object: static collider or trigger
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> shapeData;  // mesh data the shape points into
    // Local pose last pushed to a trigger's object (root triggers skip an unchanged pose).
    glm::vec3 syncedPos{NAN}, syncedCenter{0};
    glm::quat syncedRot{1, 0, 0, 0};
    uint64_t syncStamp = 0;  // Transform::CurrentStamp() when the trigger's pose was last pushed
  };
  Fresh<State> state_;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1};
  void RegisterOperations() override {
    Collider::RegisterOperations();
    Field("size", &BoxCollider::size);
  }
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void RegisterOperations() override {
    Collider::RegisterOperations();
    Field("radius", &SphereCollider::radius);
  }
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 = X, 1 = Y, 2 = Z
  void RegisterOperations() override {
    Collider::RegisterOperations();
    Field("radius", &CapsuleCollider::radius);
    Field("height", &CapsuleCollider::height);
    Field("direction", &CapsuleCollider::direction);
  }
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;
};

// A triangle mesh. Moving bodies need a convex shape, so under a Rigidbody the mesh is used as
// its convex hull (a concave mesh there logs a warning once).
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  bool convex = false;
  std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale, bool forDynamicBody) const override;

 private:
  friend class Collider;
  mutable std::shared_ptr<void> data_;
};

}  // namespace tv
