#include "platform/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <cmath>
#include <new>

namespace tv::bt {

bool BoxesOverlap(const btVector3& ha, const btTransform& pa, const btVector3& hb, const btTransform& pb,
                  btVector3* normal, btScalar* depth) {
  const btMatrix3x3& ra = pa.getBasis();
  const btMatrix3x3& rb = pb.getBasis();
  const btVector3 d = pb.getOrigin() - pa.getOrigin();
  btVector3 axesA[3] = {ra.getColumn(0), ra.getColumn(1), ra.getColumn(2)};
  btVector3 axesB[3] = {rb.getColumn(0), rb.getColumn(1), rb.getColumn(2)};
  btScalar best = BT_LARGE_FLOAT;
  btVector3 bestAxis(0, 1, 0);
  auto test = [&](btVector3 axis) {
    btScalar len2 = axis.length2();
    if (len2 < btScalar(1e-10)) return true;  // parallel edges: covered by the face axes
    axis /= btSqrt(len2);
    btScalar rA = ha.x() * btFabs(axesA[0].dot(axis)) + ha.y() * btFabs(axesA[1].dot(axis)) + ha.z() * btFabs(axesA[2].dot(axis));
    btScalar rB = hb.x() * btFabs(axesB[0].dot(axis)) + hb.y() * btFabs(axesB[1].dot(axis)) + hb.z() * btFabs(axesB[2].dot(axis));
    btScalar dist = axis.dot(d);
    btScalar overlap = rA + rB - btFabs(dist);
    if (overlap <= 0) return false;  // a separating axis (touching counts as apart)
    if (overlap < best) {
      best = overlap;
      bestAxis = dist > 0 ? -axis : axis;  // from b towards a
    }
    return true;
  };
  for (const btVector3& ax : axesA)
    if (!test(ax)) return false;
  for (const btVector3& bx : axesB)
    if (!test(bx)) return false;
  for (const btVector3& ax : axesA)
    for (const btVector3& bx : axesB)
      if (!test(ax.cross(bx))) return false;
  if (normal) *normal = bestAxis;
  if (depth) *depth = best;
  return true;
}

namespace {

bool IsBox(const btCollisionObjectWrapper* w) { return w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE; }
bool IsTrigger(const btCollisionObjectWrapper* w) { return !w->getCollisionObject()->hasContactResponse(); }

class TriggerOverlapAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                          const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b) {
    if (m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject()))
      manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
  }
  ~TriggerOverlapAlgorithm() override {
    if (manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    if (!manifold_) return;
    out->setPersistentManifold(manifold_);
    manifold_->clearManifold();
    const auto* sa = static_cast<const btBoxShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btBoxShape*>(b->getCollisionShape());
    btVector3 n;
    btScalar depth;
    if (BoxesOverlap(sa->getHalfExtentsWithMargin(), a->getWorldTransform(), sb->getHalfExtentsWithMargin(),
                     b->getWorldTransform(), &n, &depth))
      out->addContactPoint(n, b->getWorldTransform().getOrigin(), -depth);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace

btCollisionAlgorithm* TriggerAwareDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                            const btCollisionObjectWrapper* b,
                                                            btPersistentManifold* shared, ebtDispatcherQueryType type) {
  if (type == BT_CONTACT_POINT_ALGORITHMS && IsBox(a) && IsBox(b) && (IsTrigger(a) || IsTrigger(b))) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = shared;
    void* mem = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (mem) TriggerOverlapAlgorithm(ci, a, b);
  }
  return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
}

}  // namespace tv::bt
