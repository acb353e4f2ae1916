/*
 * Carries script calls on a rigid body through to its Bullet body, which may not be built yet or
 * may be parked outside the simulation. Reads go through Body(), which builds a pending body
 * first; calls that can set it moving go through Awake(), which also unparks it. With no body,
 * position, rotation and centre of mass come from the transform, velocities read as zero, and
 * pushes do nothing.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace tv {

Rigidbody::State::State() = default;
Rigidbody::State::~State() = default;

using bt::ToBt;
using bt::ToGlm;

void Rigidbody::Apply(const RigidbodyDef& d) {
  mass = d.mass;
  drag = d.drag;
  angularDrag = d.angularDrag;
  useGravity = d.useGravity;
  isKinematic = d.isKinematic;
  canSleep = d.canSleep;
  constraints = d.constraints;
  centerOfMass = d.centerOfMass;
}

// Can still return null after the flush, so callers check the result. The flush builds everything
// the world has waiting, not just this body.
btRigidBody* Rigidbody::Body() const {
  if (!state_->body && state_->pending) state_->pending->Flush();
  return state_->body.get();
}

// Unparking alone leaves the body asleep; callers follow with activate() so the next step moves
// it.
btRigidBody* Rigidbody::Awake() const {
  btRigidBody* b = Body();
  if (b && state_->parked && state_->world) state_->world->Unpark(const_cast<Rigidbody*>(this));
  return b;
}

void Rigidbody::OnEnable() {
  if (auto* w = engine().Get<PhysicsWorld>()) w->AddBody(this);
}
void Rigidbody::OnDisable() {
  // A body still waiting to be built has only `pending` set, and must be withdrawn from that world
  // too.
  if (PhysicsWorld* w = state_->world ? state_->world : state_->pending) w->RemoveBody(this);
}
Rigidbody::~Rigidbody() {
  if (PhysicsWorld* w = state_->world ? state_->world : state_->pending) w->RemoveBody(this);
}

glm::vec3 Rigidbody::velocity() const { return Body() ? ToGlm(Body()->getLinearVelocity()) : glm::vec3(0); }
void Rigidbody::SetVelocity(const glm::vec3& v) {
  // A zero velocity gives no reason to move, so a parked or sleeping body is left as it is.
  btRigidBody* b = v != glm::vec3(0) ? Awake() : Body();
  if (!b) return;
  b->setLinearVelocity(ToBt(v));
  if (v != glm::vec3(0)) b->activate(true);
}
glm::vec3 Rigidbody::angularVelocity() const {
  return Body() ? ToGlm(Body()->getAngularVelocity()) : glm::vec3(0);
}
void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  btRigidBody* b = w != glm::vec3(0) ? Awake() : Body();
  if (!b) return;
  b->setAngularVelocity(ToBt(w));
  if (w != glm::vec3(0)) b->activate(true);
}
glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& p) const {
  if (!Body()) return glm::vec3(0);
  // The offset is from the centre of mass along world axes. Spinning at (0,1,0), a point 1 along x
  // adds (0,0,-1) to the linear velocity.
  btVector3 rel = ToBt(p) - Body()->getCenterOfMassPosition();
  return ToGlm(Body()->getVelocityInLocalPoint(rel));
}
glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (Body()) return ToGlm(Body()->getCenterOfMassPosition());
  return transform()->TransformPoint(centerOfMass.get());
}
glm::vec3 Rigidbody::position() const {
  if (!Body()) return transform()->position();
  const btTransform& w = Body()->getWorldTransform();
  // Bullet's origin is the centre of mass, so the rotated offset is taken off: origin (0,5,0) with
  // centerOfMass (0,1,0), unrotated, gives (0,4,0).
  return ToGlm(w.getOrigin()) - rotation() * centerOfMass.get();
}
glm::quat Rigidbody::rotation() const {
  return Body() ? ToGlm(Body()->getWorldTransform().getRotation()) : transform()->rotation();
}

namespace {
// Bullet divides by mass, so multiplying first cancels it: f = 3 on mass 2 is passed as 6 and
// yields 3.
btVector3 Scaled(const Rigidbody& rb, const glm::vec3& f, ForceMode mode) {
  // Impulse-like modes are applied as impulses; acceleration modes ignore the mass.
  float m = rb.mass > 0 ? rb.mass.get() : 1.0f;
  switch (mode) {
    case ForceMode::Acceleration: return ToBt(f * m);
    case ForceMode::VelocityChange: return ToBt(f * m);
    default: return ToBt(f);
  }
}
bool IsImpulse(ForceMode m) { return m == ForceMode::Impulse || m == ForceMode::VelocityChange; }
}  // namespace

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  btRigidBody* b = Awake();
  if (!b || isKinematic) return;
  btVector3 v = Scaled(*this, f, mode);
  // An impulse changes velocity at once; a force accumulates until the step.
  if (IsImpulse(mode)) b->applyCentralImpulse(v);
  else b->applyCentralForce(v);
  b->activate();
}
void Rigidbody::AddRelativeForce(const glm::vec3& f, ForceMode mode) { AddForce(rotation() * f, mode); }
void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
  btRigidBody* b = Awake();
  if (!b || isKinematic) return;
  btVector3 v = Scaled(*this, f, mode);
  btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
  if (IsImpulse(mode)) b->applyImpulse(v, rel);
  else b->applyForce(v, rel);
  b->activate();
}
void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  btRigidBody* b = Awake();
  if (!b || isKinematic) return;
  if (IsImpulse(mode)) b->applyTorqueImpulse(ToBt(t));
  else b->applyTorque(ToBt(t));
  b->activate();
}

// Tests the pointer first so that asking never triggers a build; an unbuilt body counts as awake.
bool Rigidbody::IsSleeping() const { return state_->body && !Body()->isActive(); }
void Rigidbody::WakeUp() {
  if (btRigidBody* b = Awake()) b->activate(true);
}
void Rigidbody::Sleep() {
  if (Body() && canSleep && !isKinematic) {
    Body()->setLinearVelocity(btVector3(0, 0, 0));
    Body()->setAngularVelocity(btVector3(0, 0, 0));
    Body()->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace tv
