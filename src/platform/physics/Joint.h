#pragma once
// Joints between a body and another body (or the world): hinges for doors, hammers and
// barriers, fixed joints, and cone-twist joints for ragdoll limbs.
#include <glm/glm.hpp>
#include <limits>
#include <memory>

#include "platform/core/Component.h"
#include "platform/physics/Fresh.h"

class btTypedConstraint;
class btHingeConstraint;
class btRigidBody;
class btTransform;

namespace tv {

class Rigidbody;
class PhysicsWorld;

class Joint : public Component {
 public:
  Ref<Rigidbody> connectedBody;    // null: held by the world
  glm::vec3 anchor{0};             // in this object's local space
  glm::vec3 axis{1, 0, 0};         // in this object's local space
  float breakForce = std::numeric_limits<float>::infinity();  // N; above it the joint breaks
  bool enableCollision = false;    // let the two bodies collide with each other

  bool broken() const { return state_->broken; }
  btTypedConstraint* bulletConstraint() const { return state_->constraint.get(); }

  void OnEnable() override;
  void OnDisable() override;
  ~Joint() override;

  // frameA / frameB: the joint frame in each body's frame; the frame's X axis is `axis`.
  virtual std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                  const btTransform& frameB) = 0;
  virtual void Refresh() {}  // push changed fields (motor, limits) to the live constraint

 private:
  friend class PhysicsWorld;
  struct State {
    State();
    ~State();  // out of line: the Bullet types are incomplete here
    PhysicsWorld* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool broken = false;
  };
  Fresh<State> state_;
};

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  float minAngle = -90, maxAngle = 90;  // degrees
  bool useMotor = false;
  float motorTargetVelocity = 0;  // degrees per second
  float motorForce = 0;           // N·m, the most the motor may apply
  float angle() const;            // degrees from the rest pose

  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                          const btTransform& frameB) override;
  void Refresh() override;

 private:
  void Configure(btHingeConstraint& h) const;
};

class FixedJoint : public Joint {
 public:
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                          const btTransform& frameB) override;
};

// Ragdoll limb: twist about `axis`, swing away from it within a cone.
class CharacterJoint : public Joint {
 public:
  float swingLimit1 = 45, swingLimit2 = 45, twistLimit = 30;  // degrees
  std::unique_ptr<btTypedConstraint> Make(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                          const btTransform& frameB) override;
};

}  // namespace tv
