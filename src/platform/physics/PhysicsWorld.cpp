#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Joint.h"
#include "platform/physics/TriggerOverlap.h"

namespace tv {

using bt::ToBt;
using bt::ToGlm;

namespace {

// What a Bullet object stands for; its user pointer.
struct Entry {
  enum Kind : uint8_t { Static, Body, Trigger };
  Kind kind = Static;
  Collider* collider = nullptr;  // static or trigger collider; null for a body
  Rigidbody* body = nullptr;     // the body, or the body a trigger moves with
};

Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }

int LayerOf(const Entry& e) {
  const Component* c = e.collider ? static_cast<const Component*>(e.collider) : e.body;
  int l = c && c->gameObject() ? c->gameObject()->layer() : 0;
  return l >= 0 && l < kLayerCount ? l : 0;
}

// Static, or a body Bullet has put to sleep: its pose did not change in the last step.
bool Resting(const btCollisionObject& o, const Entry& e) {
  if (e.kind == Entry::Static) return true;
  return e.kind == Entry::Body && o.getActivationState() == ISLAND_SLEEPING;
}

// Bullet predicts the pose of every non-static body each step, sleeping ones included (a
// damping power and a quaternion integration each). A sleeping body has no velocity and its
// prediction is only read for awake bodies (integration, predictive contacts), so it is skipped;
// a body woken during the step gets its pose from the integration as before.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
      body->applyDamping(timeStep);
      body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
  }

 public:
  // Statics and triggers live in the broadphase only: Bullet's island and activation passes walk
  // its object array every step, and a static has nothing to do there (its island tag stays -1,
  // the solver treats it as fixed). Removal is Bullet's own removeCollisionObject.
  void AddStaticObject(btCollisionObject* o, int group, int mask) {
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    o->setBroadphaseHandle(getBroadphase()->createProxy(mn, mx, o->getCollisionShape()->getShapeType(), o, group,
                                                        mask, getDispatcher()));
  }
  // A parked body leaves the object array and the moving-body list but keeps its proxy, pairs
  // and manifolds; Bullet's removeRigidBody still works on it.
  void Park(btRigidBody* b) {
    m_nonStaticRigidBodies.remove(b);
    int i = b->getWorldArrayIndex();
    if (i >= 0 && i < m_collisionObjects.size() && m_collisionObjects[i] == b) {
      m_collisionObjects.swap(i, m_collisionObjects.size() - 1);
      m_collisionObjects.pop_back();
      if (i < m_collisionObjects.size()) m_collisionObjects[i]->setWorldArrayIndex(i);
    }
    b->setWorldArrayIndex(-1);
    b->setIslandTag(-1);
    b->setCompanionId(-1);
    // Marked static meanwhile, so the island pass never tries to merge its (absent) island.
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    // Its pairs and manifolds go (the broadphase filter keeps new ones away while parked), so
    // the pair, island and contact passes never see it; the proxy stays for casts and queries.
    if (btBroadphaseProxy* proxy = b->getBroadphaseHandle())
      getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(proxy, getDispatcher());
  }
  void Unpark(btRigidBody* b) {
    b->setCollisionFlags(b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    b->setWorldArrayIndex(m_collisionObjects.size());
    m_collisionObjects.push_back(b);
    m_nonStaticRigidBodies.push_back(b);
    // Awake, so its resting contacts are computed again in this very step, and moved into the
    // broadphase's dynamic set, which finds its pairs again at once.
    b->activate(true);
    updateSingleAabb(b);
  }
};

}  // namespace

// Bullet's default pools (4,096 manifolds and algorithms) take ~3 ms to set up at every start;
// our scenes hold a few hundred contacts at once, and past the pool Bullet allocates as needed.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  info.m_customCollisionAlgorithmMaxElementSize = bt::TriggerAwareDispatcher::AlgorithmSize();
  return info;
}

struct PhysicsWorld::Impl : btOverlapFilterCallback, TransformWatcher {
  PhysicsWorld* owner = nullptr;
  bool tearingDown = false;  // the world is going: removed bodies hand no colliders back
  btDefaultCollisionConfiguration config{PoolSizes()};
  bt::TriggerAwareDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<Rigidbody*> bodies;      // registration order: deterministic walks
  // The bodies not parked, in the same order: the per-step walks visit only these.
  std::vector<Rigidbody*> unparked;
  std::vector<Rigidbody*> walk;        // scratch copy of `unparked` for walks that may unpark
  std::vector<Collider*> triggers;     // triggers with their own object
  std::vector<Collider*> riders;       // the triggers among them that move with a body
  std::vector<Collider*> statics;
  std::vector<Rigidbody*> pendingBodies;
  std::vector<Collider*> pendingColliders;
  std::vector<Joint*> joints;          // enabled joints (live or waiting for their bodies)
  std::map<const void*, std::unique_ptr<Entry>> entries;  // by owning component

  struct Pair {
    uint64_t key = 0;
    Collider* a = nullptr;  // lower id
    Collider* b = nullptr;
    bool trigger = false;
    bool touching = false;  // has a point at distance <= 0
    bool active = false;    // counts as in contact (enter sent, exit not yet)
    glm::vec3 relVel{0};                 // b's velocity minus a's at the first point
    uint32_t firstContact = 0;  // into `points`: as seen from a (normal from b towards a)
    uint8_t numContacts = 0;
  };
  std::vector<ContactPoint> points;  // this step's contact points; capacity kept between steps
  std::vector<Pair> previous, current, next;
  std::vector<uint8_t> carried;  // by index into `previous`: the pair rests unchanged this step

  struct Event {
    enum Type : uint8_t { CollisionExit, TriggerExit, CollisionEnter, TriggerEnter, TriggerStay };
    Type type;
    uint64_t key;
    Ref<Collider> a, b;
    glm::vec3 relVel{0};
    std::vector<ContactPoint> contacts;
  };
  std::vector<Event> events, dispatching, enters, stays;  // buffers kept between steps
  // Contact pairs of parked bodies, by the parked body holding them (out of `previous`, so the
  // per-step merge never copies them); they return when the body rejoins.
  std::map<const Rigidbody*, std::vector<Pair>> parkedPairs;
  int parkedCount = 0;
  std::vector<Rigidbody*> toUnpark;  // scratch for queries
  // Transforms of triggers and of parked bodies moved since the last step (their watcher is
  // this world): a trigger or a parked body nothing moves costs nothing per step.
  std::vector<Transform*> moved;
  void OnTransformMoved(Transform& t) override { moved.push_back(&t); }
  // BodySettingStamp::Current() when parked bodies' settings were last compared.
  uint64_t settingsSeen = 0;
  int fixedLeavesBuilt = 0;  // leaves of the broadphase's fixed tree when its depth was last seen

  void AddUnparked(Rigidbody* rb) {
    auto at = std::lower_bound(unparked.begin(), unparked.end(), rb,
                               [](const Rigidbody* x, const Rigidbody* y) { return x->state_->id < y->state_->id; });
    unparked.insert(at, rb);
  }

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Entry* e0 = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Entry* e1 = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!e0 || !e1) return true;
    if (e0->kind != Entry::Body && e1->kind != Entry::Body) {
      // Static/static and trigger/trigger never meet; a trigger meets moving things only.
      return false;
    }
    if (e0->body && e0->body == e1->body) return false;  // a body's own trigger
    // A parked body has no pairs: it rejoins (and finds them again) before anything reaches it.
    if ((e0->body && e0->body->state_->parked) || (e1->body && e1->body->state_->parked)) return false;
    return owner->layerMatrix_[LayerOf(*e0)] & (1u << LayerOf(*e1));
  }

  Entry* Make(const void* key, Entry::Kind kind, Collider* c, Rigidbody* rb) {
    auto e = std::make_unique<Entry>();
    e->kind = kind;
    e->collider = c;
    e->body = rb;
    Entry* raw = e.get();
    entries[key] = std::move(e);
    return raw;
  }
  void Forget(const void* key) { entries.erase(key); }
};

namespace {

// Pose of a collider relative to its body's Bullet frame (object frame shifted to the centre of
// mass), and its scale.
struct LocalPose {
  btTransform pose;
  glm::vec3 scale;
};

glm::vec3 LocalScaleBelow(const Transform* t, const Transform* top) {
  glm::vec3 s(1);
  for (; t && t != top; t = t->parent()) s *= t->localScale;
  return s;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->world.getPairCache()->setOverlapFilterCallback(impl_.get());
  impl_->world.setGravity(ToBt(gravity_));
  // Bullet recomputes every object's bounds each step by default. Ours only move while awake or
  // when the layer moves them itself (teleports, triggers), and it updates their bounds then; a
  // body gets its bounds once more as it falls asleep (SyncOut).
  impl_->world.setForceUpdateAllAabbs(false);
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), kAllLayers);
  engine_.Provide<PhysicsWorld>(this);
  engine_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
  // Components may outlive the world (the engine tears the scene down later): detach them.
  // Removing a body would re-register its colliders as statics (pending the next step), so
  // that is switched off first and the pending lists are cleared last.
  impl_->tearingDown = true;
  for (Joint* j : std::vector<Joint*>(impl_->joints)) RemoveJoint(j);
  for (Rigidbody* rb : std::vector<Rigidbody*>(impl_->bodies)) RemoveBody(rb);
  for (Collider* c : std::vector<Collider*>(impl_->triggers)) RemoveCollider(c);
  for (Collider* c : std::vector<Collider*>(impl_->statics)) RemoveCollider(c);
  for (Rigidbody* rb : impl_->pendingBodies) rb->state_->pending = nullptr;
  for (Collider* c : impl_->pendingColliders) c->state_->pending = nullptr;
  engine_.RemoveSystem(this);
  if (engine_.Get<PhysicsWorld>() == this) engine_.Provide<PhysicsWorld>(nullptr);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (Rigidbody* rb : impl_->bodies)
    if (auto* b = rb->state_->body.get(); b && rb->useGravity && !rb->isKinematic) b->setGravity(ToBt(g));
}

int PhysicsWorld::solverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }

void PhysicsWorld::SetSolverIterations(int iterations) {
  if (iterations < 1 || iterations > 100) {
    engine_.log().Warningf("Physics: {} solver iterations is outside 1..100; keeping {}", iterations, solverIterations());
    return;
  }
  impl_->world.getSolverInfo().m_numIterations = iterations;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) {
    engine_.log().Warningf("IgnoreLayerCollision: layer out of range ({}, {})", a, b);
    return;
  }
  if (ignore) {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  } else {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  }
  // Existing pairs of those layers are dropped at once, not at the next overlap change.
  struct Cleaner : btOverlapCallback {
    Impl* impl;
    bool processOverlap(btBroadphasePair& p) override { return !impl->needBroadphaseCollision(p.m_pProxy0, p.m_pProxy1); }
  } cleaner;
  cleaner.impl = impl_.get();
  impl_->world.getBroadphase()->getOverlappingPairCache()->processAllOverlappingPairs(&cleaner, &impl_->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return !(layerMatrix_[a] & (1u << b));
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider* c) {
  auto& st = *c->state_;
  if (st.world || st.pending) return;
  // Built at the next step or cast, so fields set right after AddComponent are used.
  st.pending = this;
  impl_->pendingColliders.push_back(c);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  auto& st = *rb->state_;
  if (st.world || st.pending) return;
  st.pending = this;
  impl_->pendingBodies.push_back(rb);
}

Rigidbody* PhysicsWorld::OwnerBody(Collider* c) const {
  for (Transform* t = c->transform(); t; t = t->parent())
    if (auto* r = t->gameObject()->GetComponent<Rigidbody>(); r && (r->state_->world == this || r->state_->pending == this))
      return r;
  return nullptr;
}

void PhysicsWorld::Flush() {
  if (impl_->pendingBodies.empty() && impl_->pendingColliders.empty()) return;
  std::vector<Rigidbody*> bodies, dirty;
  std::vector<Collider*> colliders;
  bodies.swap(impl_->pendingBodies);
  colliders.swap(impl_->pendingColliders);
  // Bodies first, so the colliders below them join their shapes instead of becoming static.
  for (Rigidbody* rb : bodies) {
    auto& st = *rb->state_;
    st.pending = nullptr;
    st.world = this;
    st.id = nextId_++;
    impl_->bodies.push_back(rb);
    impl_->unparked.push_back(rb);  // the newest id: last in order
    dirty.push_back(rb);
    // Colliders already registered below this body (static until now) move with it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
      auto& cs = *c->state_;
      if (cs.world != this || OwnerBody(c) != rb) continue;
      RemoveCollider(c);
      colliders.push_back(c);
    }
  }
  for (Collider* c : colliders) {
    auto& cs = *c->state_;
    cs.pending = nullptr;
    if (cs.world) continue;
    cs.world = this;
    cs.id = nextId_++;
    cs.body = OwnerBody(c);
    if (cs.body && !c->isTrigger) {
      if (std::find(dirty.begin(), dirty.end(), cs.body) == dirty.end()) dirty.push_back(cs.body);
    } else {
      BuildStatic(c);
    }
  }
  for (Rigidbody* rb : dirty) RebuildBody(rb);
}

void PhysicsWorld::BuildStatic(Collider* c) {
  auto& st = *c->state_;
  Transform* t = c->transform();
  st.shape = c->MakeShape(t->lossyScale(), false);
  if (!st.shape) return;
  auto* obj = new btCollisionObject();
  obj->setCollisionShape(st.shape.get());
  obj->setWorldTransform(bt::Pose(t->TransformPoint(c->center), t->rotation()));
  obj->setFriction(c->material.friction);
  obj->setRestitution(c->material.bounciness);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  // Asleep like Bullet's own static bodies, so resting sleepers cost nothing; a trigger riding on
  // a body stays awake so it sees sleepers it moves into.
  obj->forceActivationState(c->isTrigger && st.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  obj->setUserPointer(impl_->Make(c, c->isTrigger ? Entry::Trigger : Entry::Static, c, st.body));
  st.object = obj;
  impl_->world.AddStaticObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (c->isTrigger) {
    t->SetWatcher(impl_.get());
    st.syncStamp = Transform::CurrentStamp();
    st.syncedCenter = c->center;
  }
  (c->isTrigger ? impl_->triggers : impl_->statics).push_back(c);
  if (c->isTrigger && st.body) impl_->riders.push_back(c);
}

bool PhysicsWorld::NeedsWatch(Transform* t) const {
  GameObject* o = t->gameObject();
  if (!o) return false;
  for (Collider* c : o->GetComponents<Collider>())
    if (c->isTrigger && c->state_->world == this && c->state_->object) return true;
  for (Rigidbody* rb : o->GetComponents<Rigidbody>())
    if (rb->state_->world == this && rb->state_->parked && rb->state_->transform == t) return true;
  return false;
}

void PhysicsWorld::ReleaseWatch(Transform* t, bool forget) {
  if (NeedsWatch(t)) return;
  if (t->watcher() == impl_.get()) t->SetWatcher(nullptr);
  if (forget) std::erase(impl_->moved, t);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto& st = *c->state_;
  if (st.pending) {
    std::erase(impl_->pendingColliders, c);
    st.pending = nullptr;
  }
  if (st.world != this) return;
  DropPairsOf(st.id);
  Rigidbody* rb = st.body;
  const bool watched = st.object && c->isTrigger;
  if (st.object) {
    impl_->world.removeCollisionObject(st.object);
    delete st.object;
    st.object = nullptr;
    std::erase(impl_->triggers, c);
    std::erase(impl_->riders, c);
    std::erase(impl_->statics, c);
    impl_->Forget(c);
  }
  // Stop watching the transform unless another trigger or a parked body of ours sits on it.
  if (watched) ReleaseWatch(c->transform(), true);
  st.world = nullptr;
  st.body = nullptr;
  st.childIndex = -1;
  if (rb && !c->isTrigger && rb->state_->world == this) RebuildBody(rb);
  st.shape.reset();
  st.shapeData.reset();
}

void PhysicsWorld::RebuildBody(Rigidbody* rb) {
  auto& st = *rb->state_;
  if (st.world != this) return;
  if (st.parked) Unpark(rb);
  // Joints on this body are rebuilt with it.
  for (Joint* j : impl_->joints)
    if (j->state_->constraint) {
      auto* tc = j->state_->constraint.get();
      if (&tc->getRigidBodyA() == st.body.get() || &tc->getRigidBodyB() == st.body.get()) {
        impl_->world.removeConstraint(tc);
        j->state_->constraint.reset();
      }
    }
  glm::vec3 vel(0), ang(0);
  if (st.body) {
    vel = ToGlm(st.body->getLinearVelocity());
    ang = ToGlm(st.body->getAngularVelocity());
    if (st.inWorld) impl_->world.removeRigidBody(st.body.get());
    st.inWorld = false;
    st.body.reset();
  }
  st.compound.reset();
  st.colliders.clear();
  st.directShape = nullptr;

  Transform* top = rb->transform();
  // Solid colliders of this body, in hierarchy order.
  std::vector<Collider*> parts;
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>()) {
    auto& cs = *c->state_;
    if (cs.world == this && cs.body == rb && !c->isTrigger) parts.push_back(c);
  }
  const glm::vec3 com = rb->centerOfMass;
  btCollisionShape* shape = nullptr;
  for (Collider* c : parts) {
    auto& cs = *c->state_;
    cs.shape = c->MakeShape(LocalScaleBelow(c->transform(), top->parent()), true);
    cs.childIndex = -1;
  }
  bool single = parts.size() == 1 && parts[0]->transform() == top && parts[0]->center == glm::vec3(0) &&
                com == glm::vec3(0) && parts[0]->state_->shape;
  if (single) {
    shape = parts[0]->state_->shape.get();
    st.directShape = shape;
    st.colliders.push_back(parts[0]);
    parts[0]->state_->childIndex = 0;
  } else {
    st.compound = std::make_unique<btCompoundShape>();
    glm::mat4 toTop = top->worldToLocalMatrix();
    for (Collider* c : parts) {
      auto& cs = *c->state_;
      if (!cs.shape) continue;
      Transform* t = c->transform();
      glm::vec3 p = glm::vec3(toTop * glm::vec4(t->TransformPoint(c->center), 1)) - com;
      glm::quat q = glm::inverse(top->rotation()) * t->rotation();
      cs.childIndex = st.compound->getNumChildShapes();
      st.compound->addChildShape(bt::Pose(p, q), cs.shape.get());
      st.colliders.push_back(c);
    }
    if (st.compound->getNumChildShapes() == 0) {
      // A body with no solid collider still falls and can be pushed by joints.
      if (!st.emptyShape) st.emptyShape = std::make_unique<btSphereShape>(0.05f);
      st.compound->addChildShape(btTransform::getIdentity(), st.emptyShape.get());
    }
    shape = st.compound.get();
  }

  float mass = rb->isKinematic ? 0.0f : std::max(rb->mass.get(), 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0) shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
  glm::vec3 pos = top->position();
  glm::quat rot = top->rotation();
  ci.m_startWorldTransform = bt::Pose(pos + rot * com, rot);
  ci.m_friction = parts.empty() ? 0.6f : parts[0]->material.friction;
  ci.m_restitution = parts.empty() ? 0.0f : parts[0]->material.bounciness;
  st.body = std::make_unique<btRigidBody>(ci);
  btRigidBody* b = st.body.get();
  b->setUserPointer(nullptr);
  impl_->Forget(rb);
  b->setUserPointer(impl_->Make(rb, Entry::Body, nullptr, rb));
  if (rb->isKinematic) {
    b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  b->setDamping(std::clamp(rb->drag.get(), 0.0f, 1.0f), std::clamp(rb->angularDrag.get(), 0.0f, 1.0f));
  auto factor = [&](uint8_t bit) { return (rb->constraints & bit) ? 0.0f : 1.0f; };
  b->setLinearFactor(btVector3(factor(FreezePositionX), factor(FreezePositionY), factor(FreezePositionZ)));
  b->setAngularFactor(btVector3(factor(FreezeRotationX), factor(FreezeRotationY), factor(FreezeRotationZ)));
  if (!rb->useGravity) b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  impl_->world.addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!rb->useGravity) b->setGravity(btVector3(0, 0, 0));
  if (rb->isKinematic || !rb->canSleep) b->forceActivationState(DISABLE_DEACTIVATION);
  if (!rb->isKinematic) {
    b->setLinearVelocity(ToBt(vel));
    b->setAngularVelocity(ToBt(ang));
  }
  st.inWorld = true;
  st.applied = rb->settings();
  st.syncedPos = pos;
  st.syncedRot = rot;
  st.syncStamp = Transform::CurrentStamp();
  st.transform = top;
  RetryJoints();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  auto& st = *rb->state_;
  if (st.pending) {
    std::erase(impl_->pendingBodies, rb);
    st.pending = nullptr;
  }
  if (st.world != this) return;
  for (Joint* j : impl_->joints)
    if (j->state_->constraint) {
      auto* tc = j->state_->constraint.get();
      if (&tc->getRigidBodyA() == st.body.get() || &tc->getRigidBodyB() == st.body.get()) {
        impl_->world.removeConstraint(tc);
        j->state_->constraint.reset();
      }
    }
  for (Collider* c : st.colliders) DropPairsOf(c->id());
  if (st.parked) {
    st.parked = false;
    --impl_->parkedCount;
    impl_->parkedPairs.erase(rb);
  }
  if (st.body && st.inWorld) impl_->world.removeRigidBody(st.body.get());
  st.inWorld = false;
  st.body.reset();
  st.compound.reset();
  impl_->Forget(rb);
  std::erase(impl_->bodies, rb);
  std::erase(impl_->unparked, rb);
  st.world = nullptr;
  // Even unparked it may have a move report waiting from its parked time: the object may go.
  if (st.transform) ReleaseWatch(st.transform, true);
  // Its colliders stay registered and become static until a body takes them again.
  std::vector<Collider*> orphans;
  for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
    if (c->state_->world == this && c->state_->body == rb) orphans.push_back(c);
  for (Collider* c : orphans) {
    RemoveCollider(c);
    if (c->isActiveAndEnabled() && !impl_->tearingDown) AddCollider(c);
  }
  st.colliders.clear();
}

void PhysicsWorld::AddJoint(Joint* j) {
  if (j->state_->world) return;
  j->state_->world = this;
  impl_->joints.push_back(j);
  RetryJoints();
}

void PhysicsWorld::RemoveJoint(Joint* j) {
  if (j->state_->world != this) return;
  if (j->state_->constraint) impl_->world.removeConstraint(j->state_->constraint.get());
  j->state_->constraint.reset();
  j->state_->world = nullptr;
  std::erase(impl_->joints, j);
}

void PhysicsWorld::RetryJoints() {
  for (Joint* j : impl_->joints) {
    auto& js = *j->state_;
    if (js.constraint || js.broken) continue;
    Rigidbody* a = j->GetComponent<Rigidbody>();
    if (!a || !a->state_->body.get() || a->state_->world != this) continue;
    Rigidbody* b = j->connectedBody.get();
    if (b && (!b->state_->body.get() || b->state_->world != this)) continue;
    if (a->state_->parked) Unpark(a);
    if (b && b->state_->parked) Unpark(b);
    // The joint frame: origin at the anchor, X along the axis.
    Transform* t = j->transform();
    glm::vec3 axisW = glm::normalize(t->rotation() * (glm::length(j->axis) > 1e-6f ? j->axis : glm::vec3(1, 0, 0)));
    glm::vec3 anchorW = t->TransformPoint(j->anchor);
    glm::vec3 ref = std::abs(axisW.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 y = glm::normalize(glm::cross(ref, axisW));
    y = glm::normalize(glm::cross(axisW, y));
    glm::vec3 z = glm::cross(axisW, y);
    glm::quat frameRot = glm::quat_cast(glm::mat3(axisW, y, z));
    btTransform frameW = bt::Pose(anchorW, frameRot);
    btTransform frameA = a->state_->body.get()->getWorldTransform().inverse() * frameW;
    btTransform frameB = b ? b->state_->body.get()->getWorldTransform().inverse() * frameW : frameW;
    js.constraint = j->Make(*a->state_->body.get(), b ? b->state_->body.get() : nullptr, frameA, frameB);
    if (!js.constraint) continue;
    if (std::isfinite(j->breakForce)) js.constraint->setBreakingImpulseThreshold(j->breakForce * engine_.time().fixedDeltaTime());
    impl_->world.addConstraint(js.constraint.get(), !j->enableCollision);
  }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::SyncIn(float dt) {
  Flush();
  RetryJoints();
  auto& moved = impl_->moved;
  if (impl_->parkedCount > 0) {
    // A parked body rejoins when the game moved it (its transform reported the move) or changed
    // one of its settings (looked at only when some body's setting changed).
    for (size_t i = 0; i < moved.size(); ++i) {
      Transform* t = moved[i];
      Rigidbody* rb = t->gameObject() ? t->gameObject()->GetComponent<Rigidbody>() : nullptr;
      if (!rb || rb->state_->world != this || !rb->state_->parked || rb->state_->transform != t) continue;
      if (t->WorldChangedSince(rb->state_->syncStamp)) Unpark(rb);
      else t->localToWorldMatrix();  // read, so that the next move is reported again
    }
    if (BodySettingStamp::Current() != impl_->settingsSeen)
      for (Rigidbody* rb : impl_->bodies)
        if (rb->state_->parked && !(rb->state_->applied == rb->settings())) Unpark(rb);
  }
  impl_->settingsSeen = BodySettingStamp::Current();
  // Bodies unparked while this walk runs (joints retried by a rebuild) are left for the next step.
  auto& walk = impl_->walk;
  walk.assign(impl_->unparked.begin(), impl_->unparked.end());
  for (Rigidbody* rb : walk) {
    auto& st = *rb->state_;
    btRigidBody* b = st.body.get();
    if (!b || st.parked || st.world != this) continue;
    const RigidbodyDef& ap = st.applied;
    const RigidbodyDef now = rb->settings();
    if (now == ap) {
      // Nothing changed: the usual case.
    } else if (ap.isKinematic != rb->isKinematic || ap.centerOfMass != rb->centerOfMass.get()) {
      RebuildBody(rb);
      b = st.body.get();
    } else {
      if (ap.mass != rb->mass && !rb->isKinematic) {
        btVector3 inertia(0, 0, 0);
        float m = std::max(rb->mass.get(), 1e-4f);
        b->getCollisionShape()->calculateLocalInertia(m, inertia);
        b->setMassProps(m, inertia);
        b->updateInertiaTensor();
      }
      if (ap.drag != rb->drag || ap.angularDrag != rb->angularDrag)
        b->setDamping(std::clamp(rb->drag.get(), 0.0f, 1.0f), std::clamp(rb->angularDrag.get(), 0.0f, 1.0f));
      if (ap.useGravity != rb->useGravity) {
        if (rb->useGravity) {
          b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
          b->setGravity(ToBt(gravity_));
        } else {
          b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
          b->setGravity(btVector3(0, 0, 0));
        }
        b->activate(true);
      }
      if (ap.constraints != rb->constraints) {
        auto factor = [&](uint8_t bit) { return (rb->constraints & bit) ? 0.0f : 1.0f; };
        b->setLinearFactor(btVector3(factor(FreezePositionX), factor(FreezePositionY), factor(FreezePositionZ)));
        b->setAngularFactor(btVector3(factor(FreezeRotationX), factor(FreezeRotationY), factor(FreezeRotationZ)));
      }
      if (ap.canSleep != rb->canSleep && !rb->isKinematic) {
        if (rb->canSleep) b->forceActivationState(ACTIVE_TAG);
        else b->forceActivationState(DISABLE_DEACTIVATION);
      }
      st.applied = now;
    }
    Transform* t = rb->transform();
    if (!rb->isKinematic && !t->WorldChangedSince(st.syncStamp)) {
      // Not moved by the game since the last sync: nothing to push in.
      if (b->isActive()) {
        st.preVel = ToGlm(b->getLinearVelocity());
        st.preAngVel = ToGlm(b->getAngularVelocity());
        st.preCom = ToGlm(b->getCenterOfMassPosition());
      } else {
        st.preVel = st.preAngVel = glm::vec3(0);  // Bullet zeroes a sleeper's velocities
        st.preCom = ToGlm(b->getCenterOfMassPosition());
      }
      continue;
    }
    glm::vec3 pos = t->position();
    glm::quat rot = t->rotation();
    const glm::vec3 com = rb->centerOfMass;
    st.syncStamp = Transform::CurrentStamp();
    if (rb->isKinematic) {
      // Kinematic: follow the transform, with the velocity that motion implies so contacts push.
      btTransform target = bt::Pose(pos + rot * com, rot);
      btTransform from = b->getWorldTransform();
      btVector3 lin, ang;
      btTransformUtil::calculateVelocity(from, target, dt, lin, ang);
      b->setLinearVelocity(lin);
      b->setAngularVelocity(ang);
      b->setWorldTransform(target);
      b->setInterpolationWorldTransform(target);
      st.syncedPos = pos;
      st.syncedRot = rot;
    } else if (pos != st.syncedPos || rot != st.syncedRot) {
      btTransform target = bt::Pose(pos + rot * com, rot);
      b->setWorldTransform(target);
      b->setInterpolationWorldTransform(target);
      b->setCenterOfMassTransform(target);
      impl_->world.updateSingleAabb(b);
      b->activate(true);
      st.syncedPos = pos;
      st.syncedRot = rot;
    }
    st.preVel = ToGlm(b->getLinearVelocity());
    st.preAngVel = ToGlm(b->getAngularVelocity());
    st.preCom = ToGlm(b->getCenterOfMassPosition());
  }
  // Triggers follow their objects: only those whose transforms reported a move are visited.
  for (size_t i = 0; i < moved.size(); ++i) {
    Transform* t = moved[i];
    for (Collider* c : t->gameObject()->GetComponents<Collider>()) {
      auto& cs = *c->state_;
      if (!c->isTrigger || cs.world != this || !cs.object) continue;
      if (!t->WorldChangedSince(cs.syncStamp) && c->center == cs.syncedCenter) continue;  // reported twice
      cs.syncStamp = Transform::CurrentStamp();
      cs.syncedPos = t->localPosition;
      cs.syncedRot = t->localRotation;
      cs.syncedCenter = c->center;
      // Reading the world pose also clears the cache, so the next move is reported again.
      btTransform pose = bt::Pose(t->TransformPoint(c->center), t->rotation());
      if (!(pose == cs.object->getWorldTransform())) {
        cs.object->setWorldTransform(pose);
        impl_->world.updateSingleAabb(cs.object);
      }
    }
  }
  moved.clear();
}

void PhysicsWorld::SyncOut() {
  auto& sleepers = impl_->walk;  // parked after the walk, which parking would reorder
  sleepers.clear();
  for (Rigidbody* rb : impl_->unparked) {
    auto& st = *rb->state_;
    btRigidBody* b = st.body.get();
    if (!b || rb->isKinematic) continue;
    if (!b->isActive()) {
      // Just fell asleep: its last bounds were taken before this step's motion.
      if (st.awake) impl_->world.updateSingleAabb(b);
      st.awake = false;
      sleepers.push_back(rb);
      continue;
    }
    st.awake = true;
    const btTransform& w = b->getWorldTransform();
    glm::quat rot = ToGlm(w.getRotation());
    glm::vec3 pos = ToGlm(w.getOrigin()) - rot * rb->centerOfMass.get();
    Transform* t = rb->transform();
    t->SetPosition(pos);
    t->SetRotation(rot);
    if (t->parent()) {  // read back what the transform holds, so it is not mistaken for a teleport
      st.syncedPos = t->position();
      st.syncedRot = t->rotation();
    } else {
      st.syncedPos = pos;
      st.syncedRot = rot;
    }
    st.syncStamp = Transform::CurrentStamp();
  }
  for (Rigidbody* rb : sleepers) TryPark(rb);
}

namespace {

// Bodies (and triggers riding on bodies) whose proxies overlap a box, through the broadphase.
struct OverlapQuery : btBroadphaseAabbCallback {
  std::function<void(Entry&, btCollisionObject&)> visit;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (Entry* e = EntryOf(o)) visit(*e, *o);
    return true;
  }
};

// A body's bounds grown by the motion of one step, so nothing it can reach is missed.
void SweptBounds(const btCollisionObject& o, float dt, btVector3& mn, btVector3& mx) {
  o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
  btVector3 pad(0.1f, 0.1f, 0.1f);
  if (const btRigidBody* b = btRigidBody::upcast(&o)) {
    btVector3 move = b->getLinearVelocity() * dt;
    mn.setMin(mn + move);
    mx.setMax(mx + move);
    btScalar reach = (mx - mn).length() * 0.5f * b->getAngularVelocity().length() * dt;
    pad += btVector3(reach, reach, reach) + b->getGravity().absolute() * dt * dt;
  }
  mn -= pad;
  mx += pad;
}

}  // namespace

void PhysicsWorld::TryPark(Rigidbody* rb) {
  auto& st = *rb->state_;
  btRigidBody* b = st.body.get();
  if (!b || !st.inWorld || st.parked || rb->isKinematic || !rb->canSleep || b->getActivationState() != ISLAND_SLEEPING)
    return;
  // Parked, it is seen moved only through its transform's reports, so that slot must be ours.
  Transform* t = st.transform;
  if (!t || (t->watcher() && t->watcher() != impl_.get())) return;
  for (Joint* j : impl_->joints)
    if (auto* tc = j->state_->constraint.get(); tc && (&tc->getRigidBodyA() == b || &tc->getRigidBodyB() == b)) return;
  // Something awake touching its bounds would need it in the islands this step.
  btVector3 mn, mx;
  SweptBounds(*b, 0, mn, mx);
  bool awakeNear = false;
  OverlapQuery q;
  q.visit = [&](Entry& e, btCollisionObject& o) {
    if (&o != b && e.body != rb && o.isActive()) awakeNear = true;
  };
  impl_->broadphase.aabbTest(mn, mx, q);
  if (awakeNear) return;
  impl_->world.Park(b);
  st.parked = true;
  ++impl_->parkedCount;
  std::erase(impl_->unparked, rb);
  t->SetWatcher(impl_.get());
  t->localToWorldMatrix();  // read, so that the next move is reported
  st.preVel = st.preAngVel = glm::vec3(0);
  auto mine = [rb](const Impl::Pair& p) { return p.a->state_->body == rb || p.b->state_->body == rb; };
  auto& stash = impl_->parkedPairs[rb];
  for (const auto& p : impl_->previous)
    if (mine(p)) stash.push_back(p);
  std::erase_if(impl_->previous, mine);
}

void PhysicsWorld::Unpark(Rigidbody* rb) {
  auto& st = *rb->state_;
  if (!st.parked) return;
  st.parked = false;  // first: the broadphase filter is asked as its pairs come back
  --impl_->parkedCount;
  impl_->AddUnparked(rb);
  ReleaseWatch(st.transform, false);
  impl_->world.Unpark(st.body.get());
  auto it = impl_->parkedPairs.find(rb);
  if (it == impl_->parkedPairs.end()) return;
  std::vector<Impl::Pair> pairs = std::move(it->second);
  impl_->parkedPairs.erase(it);
  bool back = false;
  for (auto& p : pairs) {
    // A pair with another parked body waits with that body instead.
    Rigidbody* other = p.a->state_->body == rb ? p.b->state_->body : p.a->state_->body;
    if (other && other->state_->parked) {
      impl_->parkedPairs[other].push_back(p);
    } else {
      impl_->previous.push_back(p);
      back = true;
    }
  }
  if (back)
    std::sort(impl_->previous.begin(), impl_->previous.end(),
              [](const Impl::Pair& x, const Impl::Pair& y) { return x.key < y.key; });
}

int PhysicsWorld::parkedCount() const { return impl_->parkedCount; }

namespace {

int TreeDepth(const btDbvtNode* root) {
  int deepest = 0;
  std::vector<std::pair<const btDbvtNode*, int>> open;
  if (root) open.push_back({root, 1});
  while (!open.empty()) {
    auto [n, d] = open.back();
    open.pop_back();
    deepest = std::max(deepest, d);
    if (n->isinternal()) {
      open.push_back({n->childs[0], d + 1});
      open.push_back({n->childs[1], d + 1});
    }
  }
  return deepest;
}

}  // namespace

void PhysicsWorld::RebuildFixedTree() {
  // Bullet files proxies that stopped moving into its fixed tree one at a time, and from rows
  // of statics and sleepers that builds a deep, list-like tree (78 levels for 700 leaves) that
  // every cast and query walks. Whenever the tree has doubled, its depth is looked at, and a
  // deep one is rebuilt top down (splits down to the leaves: a few hundred µs for 700). A
  // shallow one is kept: for casts near a large ground it is often the better of the two.
  btDbvt& fixed = impl_->broadphase.m_sets[1];
  impl_->fixedLeavesBuilt = std::min(impl_->fixedLeavesBuilt, fixed.m_leaves);
  if (fixed.m_leaves < 64 || fixed.m_leaves < 2 * impl_->fixedLeavesBuilt) return;
  impl_->fixedLeavesBuilt = fixed.m_leaves;
  if (TreeDepth(fixed.m_root) <= 3 * std::log2(float(fixed.m_leaves))) return;
  fixed.optimizeTopDown(8);
}

void PhysicsWorld::UnparkNearAwake(float dt) {
  if (impl_->parkedCount == 0) return;
  auto& wake = impl_->toUnpark;
  wake.clear();
  OverlapQuery q;
  q.visit = [&](Entry& e, btCollisionObject&) {
    if (e.body && e.body->state_->parked) wake.push_back(e.body);  // the body, or one its trigger rides
  };
  btVector3 mn, mx;
  for (Rigidbody* rb : impl_->unparked) {
    btRigidBody* b = rb->state_->body.get();
    if (!b || !b->isActive()) continue;
    SweptBounds(*b, dt, mn, mx);
    impl_->broadphase.aabbTest(mn, mx, q);
  }
  for (Collider* c : impl_->riders) {
    btCollisionObject* o = c->state_->object;
    Rigidbody* owner = c->state_->body;
    if (!o || !owner || owner->state_->parked || !o->isActive()) continue;
    SweptBounds(*o, dt, mn, mx);
    impl_->broadphase.aabbTest(mn, mx, q);
  }
  for (Rigidbody* rb : wake) Unpark(rb);
}

void PhysicsWorld::Simulate(float dt) {
  if (dt <= 0) return;
  SyncIn(dt);
  UnparkNearAwake(dt);
  impl_->world.stepSimulation(dt, 0);
  ++steps_;
  RebuildFixedTree();
  SyncOut();
  // Joints Bullet broke this step.
  for (Joint* j : impl_->joints)
    if (j->state_->constraint && !j->state_->constraint->isEnabled()) {
      impl_->world.removeConstraint(j->state_->constraint.get());
      j->state_->constraint.reset();
      j->state_->broken = true;
    }
  CollectContacts();
}

void PhysicsWorld::CollectContacts() {
  auto& cur = impl_->current;  // pairs read from the points this step
  cur.clear();
  auto& points = impl_->points;
  points.clear();
  auto& prev = impl_->previous;
  auto& carried = impl_->carried;
  carried.assign(prev.size(), 0);
  size_t hint = 0;
  btDispatcher& d = impl_->dispatcher;
  const int n = d.getNumManifolds();
  auto colliderOf = [](const Entry& e, int index) -> Collider* {
    if (e.collider) return e.collider;
    if (!e.body) return nullptr;
    auto& cols = e.body->state_->colliders;
    if (cols.empty()) return nullptr;
    if (index >= 0 && index < int(cols.size())) return cols[index];
    return cols[0];
  };
  auto pointVel = [](const Entry& e, const glm::vec3& p) -> glm::vec3 {
    if (!e.body) return glm::vec3(0);
    auto& s = *e.body->state_;
    return s.preVel + glm::cross(s.preAngVel, p - s.preCom);
  };
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* man = d.getManifoldByIndexInternal(m);
    const int np = man->getNumContacts();
    if (np == 0) continue;
    const Entry* e0 = EntryOf(man->getBody0());
    const Entry* e1 = EntryOf(man->getBody1());
    if (!e0 || !e1) continue;
    // A parked side: the pair waits in its stash, unchanged (nothing awake was near).
    if ((e0->body && e0->body->state_->parked) || (e1->body && e1->body->state_->parked)) continue;
    const bool trig = e0->kind == Entry::Trigger || e1->kind == Entry::Trigger;
    // Most objects have one collider: find it once per manifold, not per point.
    auto single = [](const Entry& e) -> Collider* {
      if (e.collider) return e.collider;
      if (e.body && e.body->state_->colliders.size() == 1) return e.body->state_->colliders[0];
      return nullptr;
    };
    Collider* fixed0 = single(*e0);
    Collider* fixed1 = single(*e1);
    // Solids at rest on both sides (static, or a sleeping body: neither moved this step) touch
    // exactly as they did: the previous step's pair is carried over without reading the points,
    // and it raises no event.
    if (!trig && fixed0 && fixed1 && fixed0 != fixed1 && Resting(*man->getBody0(), *e0) && Resting(*man->getBody1(), *e1)) {
      const bool flip = fixed1->id() < fixed0->id();
      uint64_t key = flip ? (uint64_t(fixed1->id()) << 32) | fixed0->id() : (uint64_t(fixed0->id()) << 32) | fixed1->id();
      // Manifolds keep their order from step to step, so the pair after the last one found is
      // usually the one; search only when it is not.
      auto it = hint < prev.size() && prev[hint].key == key
                    ? prev.begin() + long(hint)
                    : std::lower_bound(prev.begin(), prev.end(), key, [](const Impl::Pair& p, uint64_t k) { return p.key < k; });
      if (it != prev.end() && it->key == key) {
        hint = size_t(it - prev.begin());
        carried[hint++] = 1;
        continue;
      }
    }
    for (int i = 0; i < np; ++i) {
      const btManifoldPoint& pt = man->getContactPoint(i);
      // Triggers count penetrating points only; solids also note points just apart (see below).
      const bool touching = pt.getDistance() <= 0;
      if (!touching && trig) continue;
      Collider* c0 = fixed0 ? fixed0 : colliderOf(*e0, pt.m_index0);
      Collider* c1 = fixed1 ? fixed1 : colliderOf(*e1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool flip = c1->id() < c0->id();
      Collider* a = flip ? c1 : c0;
      Collider* b = flip ? c0 : c1;
      uint64_t key = (uint64_t(a->id()) << 32) | b->id();
      Impl::Pair* pair = nullptr;
      for (auto it = cur.rbegin(); it != cur.rend() && it - cur.rbegin() < 4; ++it)
        if (it->key == key) { pair = &*it; break; }
      if (!pair) {
        cur.push_back({});
        pair = &cur.back();
        pair->key = key;
        pair->a = a;
        pair->b = b;
        pair->trigger = trig;
        pair->touching = false;
        pair->firstContact = uint32_t(points.size());
        glm::vec3 p = ToGlm(pt.getPositionWorldOnB());
        glm::vec3 v0 = pointVel(*e0, p), v1 = pointVel(*e1, p);
        pair->relVel = flip ? v0 - v1 : v1 - v0;
      }
      pair->touching |= touching;
      // Points of one pair are kept only while they come in a run (one manifold): up to four.
      if (!trig && pair->numContacts < 4 && pair->firstContact + pair->numContacts == points.size()) {
        // Bullet's normal points from body 1 towards body 0.
        glm::vec3 nrm = ToGlm(pt.m_normalWorldOnB);
        points.push_back({ToGlm(flip ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB()), flip ? -nrm : nrm,
                          pt.getDistance()});
        ++pair->numContacts;
      }
    }
  }
  std::sort(cur.begin(), cur.end(), [](const Impl::Pair& x, const Impl::Pair& y) { return x.key < y.key; });
  // Duplicates (a pair seen through two manifolds) merge. A solid pair held only by near points
  // stays active when it was active; one that is only near keeps the velocity it approached
  // with, since Bullet's solver starts slowing it before the points penetrate.
  {
    size_t w = 0;
    for (size_t r = 0; r < cur.size(); ++r) {
      if (w > 0 && cur[w - 1].key == cur[r].key) {
        cur[w - 1].touching |= cur[r].touching;
        continue;
      }
      if (w != r) cur[w] = std::move(cur[r]);
      ++w;
    }
    cur.resize(w);
    size_t k = 0;
    for (auto& c : cur) {
      while (k < prev.size() && prev[k].key < c.key) ++k;
      const Impl::Pair* p = k < prev.size() && prev[k].key == c.key ? &prev[k] : nullptr;
      c.active = c.touching || (p && p->active);
      if (p && !p->active) c.relVel = p->relVel;
    }
  }

  // Compare with the previous step: both lists are sorted by key.
  auto& ev = impl_->events;
  ev.clear();
  size_t i = 0, j = 0;
  auto& enters = impl_->enters;
  auto& stays = impl_->stays;
  enters.clear();
  stays.clear();
  auto exitOf = [&](const Impl::Pair& p) {
    ev.push_back({p.trigger ? Impl::Event::TriggerExit : Impl::Event::CollisionExit, p.key, p.a, p.b, {}, {}});
  };
  auto enterOf = [&](const Impl::Pair& c) {
    enters.push_back({c.trigger ? Impl::Event::TriggerEnter : Impl::Event::CollisionEnter, c.key, c.a, c.b, c.relVel,
                      std::vector<ContactPoint>(points.begin() + c.firstContact,
                                                points.begin() + c.firstContact + c.numContacts)});
  };
  while (i < prev.size() || j < cur.size()) {
    if (i < prev.size() && carried[i]) {  // a carried key never comes from the points too
      ++i;
      continue;
    }
    if (j == cur.size() || (i < prev.size() && prev[i].key < cur[j].key)) {
      if (prev[i].active) exitOf(prev[i]);
      ++i;
    } else if (i == prev.size() || cur[j].key < prev[i].key) {
      if (cur[j].active) enterOf(cur[j]);
      ++j;
    } else {
      const auto& p = prev[i++];
      const auto& c = cur[j++];
      if (p.active && !c.active) exitOf(p);
      else if (!p.active && c.active) enterOf(c);
      else if (c.active && c.trigger) stays.push_back({Impl::Event::TriggerStay, c.key, c.a, c.b, {}, {}});
    }
  }
  for (auto& e : enters) ev.push_back(std::move(e));
  for (auto& e : stays) ev.push_back(std::move(e));
  enters.clear();
  stays.clear();
  std::stable_sort(ev.begin(), ev.end(), [](const Impl::Event& x, const Impl::Event& y) { return x.type < y.type; });
  // Next step's previous pairs: the carried ones with this step's, in key order.
  auto& next = impl_->next;
  next.clear();
  size_t c = 0;
  for (size_t k = 0; k < prev.size(); ++k) {
    if (!carried[k]) continue;
    while (c < cur.size() && cur[c].key < prev[k].key) next.push_back(cur[c++]);
    next.push_back(prev[k]);
  }
  next.insert(next.end(), cur.begin() + long(c), cur.end());
  prev.swap(next);
}

void PhysicsWorld::DropPairsOf(uint32_t id) {
  auto has = [id](const Impl::Pair& p) { return p.a->id() == id || p.b->id() == id; };
  std::erase_if(impl_->previous, has);
  std::erase_if(impl_->current, has);
  for (auto& [rb, pairs] : impl_->parkedPairs) std::erase_if(pairs, has);
}

namespace {

// Handles to the components being called, so one destroyed by an earlier hook is skipped: one
// buffer per nesting level (a hook may step the world and come back here), kept between calls
// so that a trigger's stay every step allocates nothing.
class ListenerHandles {
 public:
  ListenerHandles() : comps(Next()) {}
  ~ListenerHandles() {
    comps.clear();
    --depth_;
  }
  ListenerHandles(const ListenerHandles&) = delete;
  ListenerHandles& operator=(const ListenerHandles&) = delete;
  std::vector<Ref<Component>>& comps;

 private:
  static std::vector<Ref<Component>>& Next() {
    if (depth_ == levels_.size()) levels_.emplace_back();  // a deque: earlier levels stay put
    return levels_[depth_++];
  }
  inline static std::deque<std::vector<Ref<Component>>> levels_;
  inline static size_t depth_ = 0;
};

// The objects that hear about a collider's contacts: its own and its body's.
template <class F>
void ForEachListener(Collider* self, F&& call) {
  GameObject* objs[2] = {self->gameObject(), nullptr};
  if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != objs[0]) objs[1] = rb->gameObject();
  for (GameObject* o : objs) {
    if (!o || !o->activeInHierarchy()) continue;
    ListenerHandles handles;
    for (auto& c : o->components()) handles.comps.emplace_back(c.get());
    for (auto& r : handles.comps)
      if (Component* c = r.get(); c && c->isActiveAndEnabled()) call(*c);
  }
}

}  // namespace

void PhysicsWorld::DispatchContacts() {
  // Hooks may step the world again, so this step's list is moved aside first; the spare
  // buffer takes its place and both keep their capacity from step to step.
  std::vector<Impl::Event> events = std::move(impl_->events);
  impl_->events = std::move(impl_->dispatching);
  impl_->events.clear();
  for (auto& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    switch (e.type) {
      case Impl::Event::TriggerEnter:
        ForEachListener(a, [&](Component& c) { if (e.b) c.OnTriggerEnter(*b); });
        ForEachListener(b, [&](Component& c) { if (e.a) c.OnTriggerEnter(*a); });
        break;
      case Impl::Event::TriggerStay:
        ForEachListener(a, [&](Component& c) { if (e.b) c.OnTriggerStay(*b); });
        ForEachListener(b, [&](Component& c) { if (e.a) c.OnTriggerStay(*a); });
        break;
      case Impl::Event::TriggerExit:
        ForEachListener(a, [&](Component& c) { if (e.b) c.OnTriggerExit(*b); });
        ForEachListener(b, [&](Component& c) { if (e.a) c.OnTriggerExit(*a); });
        break;
      case Impl::Event::CollisionEnter:
      case Impl::Event::CollisionExit: {
        Collision forA{b, b->attachedRigidbody(), b->gameObject(), e.relVel, e.contacts};
        Collision forB{a, a->attachedRigidbody(), a->gameObject(), -e.relVel, e.contacts};
        for (auto& p : forB.contacts) p.normal = -p.normal;
        bool enter = e.type == Impl::Event::CollisionEnter;
        ForEachListener(a, [&](Component& c) { enter ? c.OnCollisionEnter(forA) : c.OnCollisionExit(forA); });
        if (e.b) ForEachListener(b, [&](Component& c) { enter ? c.OnCollisionEnter(forB) : c.OnCollisionExit(forB); });
        break;
      }
    }
  }
  events.clear();
  impl_->dispatching = std::move(events);
}

// ---------------------------------------------------------------- casts

namespace {

bool Wanted(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers, const Rigidbody* ignore) {
  const Entry* e = EntryOf(o);
  if (!e) return true;
  if (e->kind == Entry::Trigger && triggers == QueryTriggers::Ignore) return false;
  if (ignore && e->body == ignore && e->kind == Entry::Body) return false;
  if (ignore && e->body == ignore && e->kind == Entry::Trigger) return false;
  return mask & (1u << LayerOf(*e));
}

struct RayCallback : btCollisionWorld::RayResultCallback {
  btVector3 from, to;
  uint32_t mask;
  QueryTriggers triggers;
  const Rigidbody* ignore;
  const btCollisionObject* object = nullptr;
  int childIndex = -1;
  btVector3 normal;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers, ignore);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    object = r.m_collisionObject;
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorld ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

struct AllRayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  QueryTriggers triggers;
  struct One {
    const btCollisionObject* object;
    int child;
    float fraction;
    btVector3 normal;
  };
  std::vector<One> hits;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers, nullptr);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    m_collisionObject = r.m_collisionObject;
    btVector3 n = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1, r.m_hitFraction, n});
    return m_closestHitFraction;
  }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  uint32_t mask;
  const Rigidbody* ignore;
  const btCollisionObject* object = nullptr;
  int childIndex = -1;
  btVector3 point, normal;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Wanted(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, QueryTriggers::Ignore, ignore);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    point = r.m_hitPointLocal;
    normal = normalInWorld ? r.m_hitNormalLocal : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Ray against a box, exactly (slabs in the box's frame): the common ground and chassis shape,
// which Bullet's general convex cast only approaches by iteration, at many times the cost.
// False (not handled) when the ray starts inside the box; the general cast decides then.
bool RayBox(const btVector3& from, const btVector3& to, const btCollisionObject& o, const btBoxShape& box,
            btScalar* fraction, btVector3* normal, bool* handled) {
  const btTransform& t = o.getWorldTransform();
  const btVector3 lo = t.invXform(from);
  const btVector3 d = t.getBasis().transpose() * (to - from);
  const btVector3 h = box.getHalfExtentsWithMargin();
  btScalar tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (lo[i] < -h[i] || lo[i] > h[i]) return *handled = true, false;
      continue;
    }
    btScalar a = (-h[i] - lo[i]) / d[i], b = (h[i] - lo[i]) / d[i];
    if (a > b) std::swap(a, b);
    if (a > tNear) tNear = a, axis = i;
    tFar = std::min(tFar, b);
    if (tNear > tFar || tFar < 0) return *handled = true, false;
  }
  if (axis < 0 || tNear < 0) return *handled = false, false;  // inside, or a degenerate ray
  *handled = true;
  if (tNear > 1) return false;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  *fraction = tNear;
  *normal = t.getBasis() * n;
  return true;
}

// Walks the broadphase along a ray like Bullet's own ray test, with the exact box test above.
struct RayWalk : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromT, toT;
  btCollisionWorld::RayResultCallback* cb;
  RayWalk(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback* c) : from(f), to(t), cb(c) {
    fromT.setIdentity();
    fromT.setOrigin(f);
    toT.setIdentity();
    toT.setOrigin(t);
    btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(t - f);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    if (cb->m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb->needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btScalar f;
      btVector3 n;
      bool handled;
      bool hit = RayBox(from, to, *o, *static_cast<const btBoxShape*>(shape), &f, &n, &handled);
      if (handled) {
        if (hit && f < cb->m_closestHitFraction) {
          btCollisionWorld::LocalRayResult r(o, nullptr, n, f);
          cb->addSingleResult(r, true);
        }
        return true;
      }
    }
    btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), *cb);
    return true;
  }
};

}  // namespace

// Resolves the collider a cast hit, including a part of a body's compound shape.
static void FillCollider(RaycastHit& h, const btCollisionObject* o, int child) {
  const Entry* e = EntryOf(o);
  if (!e) return;
  if (e->collider) {
    h.collider = e->collider;
    h.rigidbody = e->collider->attachedRigidbody();
    return;
  }
  if (e->body) {
    h.rigidbody = e->body;
    auto& cols = e->body->colliders();
    if (!cols.empty()) h.collider = child >= 0 && child < int(cols.size()) ? cols[child] : cols[0];
  }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit* hit,
                           uint32_t layerMask, QueryTriggers triggers, const Rigidbody* ignore) {
  Flush();
  float len = glm::length(direction);
  if (len < 1e-9f || !(maxDistance > 0)) return false;
  glm::vec3 dir = direction / len;
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
  RayCallback cb;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + dir * maxDistance);
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.ignore = ignore;
  RayWalk walk(cb.from, cb.to, &cb);
  impl_->broadphase.rayTest(cb.from, cb.to, walk);
  if (!cb.object) return false;
  if (hit) {
    *hit = RaycastHit{};
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = origin + dir * hit->distance;
    hit->normal = glm::normalize(ToGlm(cb.normal));
    FillCollider(*hit, cb.object, cb.childIndex);
  }
  return true;
}

namespace {
struct CollectProxies : btBroadphaseAabbCallback {
  std::vector<const btBroadphaseProxy*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    out->push_back(proxy);
    return true;
  }
};
}  // namespace

void PhysicsWorld::RaycastNearby(const Ray* rays, int count, RaycastHit* hits, bool* grounded, QueryTriggers triggers,
                                 const Rigidbody* ignore) {
  Flush();
  struct Segment {
    btVector3 from, to, mn, mx;
    float length = 0;
    glm::vec3 dir{0};
  };
  // The walk's finds, kept between calls (casts run on the main thread only).
  static std::vector<Segment> segments;
  static std::vector<const btBroadphaseProxy*> found;
  segments.assign(size_t(std::max(count, 0)), Segment{});
  btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    grounded[i] = false;
    hits[i] = RaycastHit{};
    float len = glm::length(rays[i].direction);
    float maxDistance = std::isfinite(rays[i].maxDistance) ? rays[i].maxDistance : 1e6f;
    if (len < 1e-9f || !(maxDistance > 0)) continue;
    Segment& s = segments[i];
    s.dir = rays[i].direction / len;
    s.length = maxDistance;
    s.from = ToBt(rays[i].origin);
    s.to = ToBt(rays[i].origin + s.dir * maxDistance);
    s.mn = s.from;
    s.mn.setMin(s.to);
    s.mx = s.from;
    s.mx.setMax(s.to);
    mn.setMin(s.mn);
    mx.setMax(s.mx);
    any = true;
  }
  if (!any) return;
  found.clear();
  CollectProxies collect;
  collect.out = &found;
  impl_->broadphase.aabbTest(mn, mx, collect);
  for (int i = 0; i < count; ++i) {
    const Segment& s = segments[i];
    if (s.length <= 0) continue;
    RayCallback cb;
    cb.from = s.from;
    cb.to = s.to;
    cb.mask = rays[i].layerMask;
    cb.triggers = triggers;
    cb.ignore = ignore;
    RayWalk walk(cb.from, cb.to, &cb);
    for (const btBroadphaseProxy* p : found) {
      if (!TestAabbAgainstAabb2(s.mn, s.mx, p->m_aabbMin, p->m_aabbMax)) continue;
      if (!walk.process(p)) break;
    }
    if (!cb.object) continue;
    grounded[i] = true;
    RaycastHit& hit = hits[i];
    hit.distance = cb.m_closestHitFraction * s.length;
    hit.point = rays[i].origin + s.dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(cb.normal));
    FillCollider(hit, cb.object, cb.childIndex);
  }
}

bool PhysicsWorld::Linecast(const glm::vec3& from, const glm::vec3& to, RaycastHit* hit, uint32_t layerMask) {
  return Raycast(from, to - from, glm::length(to - from), hit, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
  Flush();
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  if (len < 1e-9f || !(maxDistance > 0)) return out;
  glm::vec3 dir = direction / len;
  AllRayCallback cb;
  cb.mask = layerMask;
  cb.triggers = triggers;
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * maxDistance), cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  for (auto& h : cb.hits) {
    RaycastHit r;
    r.distance = h.fraction * maxDistance;
    r.point = origin + dir * r.distance;
    r.normal = glm::normalize(ToGlm(h.normal));
    FillCollider(r, h.object, h.child);
    out.push_back(r);
  }
  return out;
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                              RaycastHit* hit, uint32_t layerMask, const Rigidbody* ignore) {
  Flush();
  float len = glm::length(direction);
  if (len < 1e-9f || !(maxDistance > 0) || !(radius > 0)) return false;
  glm::vec3 dir = direction / len;
  btSphereShape sphere(radius);
  SweepCallback cb;
  cb.mask = layerMask;
  cb.ignore = ignore;
  btTransform a = bt::Pose(origin, glm::quat(1, 0, 0, 0));
  btTransform b = bt::Pose(origin + dir * maxDistance, glm::quat(1, 0, 0, 0));
  impl_->world.convexSweepTest(&sphere, a, b, cb);
  if (!cb.object) return false;
  if (hit) {
    *hit = RaycastHit{};
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = ToGlm(cb.point);
    hit->normal = glm::normalize(ToGlm(cb.normal));
    FillCollider(*hit, cb.object, cb.childIndex);
  }
  return true;
}

}  // namespace tv
