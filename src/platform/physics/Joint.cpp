/*
 * Turns joint components into Bullet constraints. Enabling a joint hands it to the PhysicsWorld,
 * which calls Make once the bodies it needs exist. Make can run again, because rebuilding a body
 * drops its constraints, so the settings are read from the fields each time.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv {

Joint::State::State() = default;
Joint::State::~State() = default;

void Joint::OnEnable() {
  if (auto* w = engine().Get<PhysicsWorld>()) w->AddJoint(this);
}
void Joint::OnDisable() {
  if (state_->world) state_->world->RemoveJoint(this);
}
Joint::~Joint() {
  if (state_->world) state_->world->RemoveJoint(this);
}

namespace {
// Bullet's hinge turns about the frame's Z axis; our frames put the axis on X.
btTransform XToZ(const btTransform& f) {
  btQuaternion rotY(btVector3(0, 1, 0), -SIMD_HALF_PI);  // maps local Z onto local X
  return btTransform(f.getRotation() * rotY, f.getOrigin());
}
}  // namespace

std::unique_ptr<btTypedConstraint> HingeJoint::Make(btRigidBody& a, btRigidBody* b, const btTransform& fa,
                                                    const btTransform& fb) {
  std::unique_ptr<btHingeConstraint> h;
  if (b) h = std::make_unique<btHingeConstraint>(a, *b, XToZ(fa), XToZ(fb));
  else h = std::make_unique<btHingeConstraint>(a, XToZ(fa));
  Configure(*h);
  return h;
}

// Shared by Make and Refresh, so a new and a live hinge get the same settings. A motorForce of 50
// with a 0.02 s step allows an impulse of 1 per step.
void HingeJoint::Configure(btHingeConstraint& h) const {
  if (useLimits) h.setLimit(btRadians(minAngle), btRadians(maxAngle));
  else h.setLimit(1, -1);  // lower above upper: free
  // Bullet's motor takes the most impulse per step.
  h.enableAngularMotor(useMotor, btRadians(motorTargetVelocity), motorForce * time().fixedDeltaTime());
}

float HingeJoint::angle() const {
  auto* h = static_cast<btHingeConstraint*>(bulletConstraint());
  // No constraint exists before the bodies are built or after a break; the angle then reads 0.
  return h ? btDegrees(h->getHingeAngle()) : 0.0f;
}

void HingeJoint::Refresh() {
  auto* h = static_cast<btHingeConstraint*>(bulletConstraint());
  if (!h) return;
  Configure(*h);
  // A sleeping body is not solved, so new motor or limit values would have no effect until it
  // woke.
  h->getRigidBodyA().activate(true);
}

std::unique_ptr<btTypedConstraint> FixedJoint::Make(btRigidBody& a, btRigidBody* b, const btTransform& fa,
                                                    const btTransform& fb) {
  if (b) return std::make_unique<btFixedConstraint>(a, *b, fa, fb);
  // Without a second body, fb is the joint frame in world space, which suits Bullet's fixed body
  // at the origin.
  return std::make_unique<btFixedConstraint>(a, btTypedConstraint::getFixedBody(), fa, fb);
}

std::unique_ptr<btTypedConstraint> CharacterJoint::Make(btRigidBody& a, btRigidBody* b, const btTransform& fa,
                                                        const btTransform& fb) {
  std::unique_ptr<btConeTwistConstraint> c;
  if (b) c = std::make_unique<btConeTwistConstraint>(a, *b, fa, fb);
  else c = std::make_unique<btConeTwistConstraint>(a, fa);
  c->setLimit(btRadians(swingLimit1), btRadians(swingLimit2), btRadians(twistLimit));
  return c;
}

}  // namespace tv
