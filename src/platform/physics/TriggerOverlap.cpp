#include "platform/physics/TriggerOverlap.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btPoolAllocator.h>

#include <cmath>
#include <new>

namespace tv::bt {

bool BoxesOverlap(const btVector3& ha, const btTransform& pa, const btVector3& hb, const btTransform& pb,
                  btVector3* normal, btScalar* depth) {
  // Everything in a's frame: r[i][j] = a_i . b_j, t = the centre offset. Each of the 15 axes
  // then costs a few products instead of three projections of unit vectors per box.
  const btMatrix3x3& ma = pa.getBasis();
  const btMatrix3x3 r = ma.transposeTimes(pb.getBasis());
  const btVector3 t = (pb.getOrigin() - pa.getOrigin()) * ma;
  btScalar ar[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) ar[i][j] = btFabs(r[i][j]);
  // The least overlap so far is bestOverlap / sqrt(bestLen2), along bestAxis (in a's frame, from
  // b towards a, of squared length bestLen2): compared squared, so only a new least takes roots.
  btScalar bestOverlap = -1, bestLen2 = 1;  // none yet
  btVector3 bestAxis(0, 1, 0);
  // Overlap of the projections on an axis of squared length len2 (touching counts as apart).
  auto test = [&](btScalar rA, btScalar rB, btScalar dist, btScalar len2, const btVector3& axis) {
    btScalar overlap = rA + rB - btFabs(dist);
    if (overlap <= 0) return false;
    if (bestOverlap < 0 || overlap * overlap * bestLen2 < bestOverlap * bestOverlap * len2) {
      bestOverlap = overlap;
      bestLen2 = len2;
      bestAxis = dist > 0 ? -axis : axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    btScalar rB = hb.x() * ar[i][0] + hb.y() * ar[i][1] + hb.z() * ar[i][2];
    btVector3 axis(0, 0, 0);
    axis[i] = 1;
    if (!test(ha[i], rB, t[i], 1, axis)) return false;
  }
  for (int j = 0; j < 3; ++j) {
    btScalar rA = ha.x() * ar[0][j] + ha.y() * ar[1][j] + ha.z() * ar[2][j];
    btVector3 axis(r[0][j], r[1][j], r[2][j]);
    if (!test(rA, hb[j], t.dot(axis), 1, axis)) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      // a_i x b_j, with b_j = (r[0][j], r[1][j], r[2][j]) in a's frame.
      btVector3 axis(0, 0, 0);
      axis[i1] = -r[i2][j];
      axis[i2] = r[i1][j];
      btScalar len2 = r[i1][j] * r[i1][j] + r[i2][j] * r[i2][j];
      if (len2 < btScalar(1e-10)) continue;  // parallel edges: covered by the face axes
      btScalar rA = ha[i1] * ar[i2][j] + ha[i2] * ar[i1][j];
      btScalar rB = hb[j1] * ar[i][j2] + hb[j2] * ar[i][j1];
      if (!test(rA, rB, t.dot(axis), len2, axis)) return false;
    }
  }
  const btScalar len = bestLen2 != 1 ? btSqrt(bestLen2) : btScalar(1);
  if (normal) *normal = ma * (bestAxis / len);
  if (depth) *depth = bestOverlap / len;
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
    const auto* sa = static_cast<const btBoxShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btBoxShape*>(b->getCollisionShape());
    const btVector3 ha = sa->getHalfExtentsWithMargin(), hb = sb->getHalfExtentsWithMargin();
    const btTransform& pa = a->getWorldTransform();
    const btTransform& pb = b->getWorldTransform();
    // Neither box moved nor changed since the last test (a car standing in a zone): the same
    // answer, and the point written then is still the one (its depth restored, should Bullet
    // have refreshed it meanwhile).
    if (known_ && pa == poseA_ && pb == poseB_ && ha == halfA_ && hb == halfB_) {
      if (!overlap_) return;
      if (manifold_->getNumContacts() == 1) {
        manifold_->getContactPoint(0).m_distance1 = -depth_;
        return;
      }
    }
    manifold_->clearManifold();
    btVector3 n;
    known_ = true;
    poseA_ = pa;
    poseB_ = pb;
    halfA_ = ha;
    halfB_ = hb;
    overlap_ = BoxesOverlap(ha, pa, hb, pb, &n, &depth_);
    if (overlap_) out->addContactPoint(n, pb.getOrigin(), -depth_);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

 private:
  btPersistentManifold* manifold_ = nullptr;
  // The last test: its input and its answer.
  bool known_ = false, overlap_ = false;
  btScalar depth_ = 0;
  btTransform poseA_, poseB_;
  btVector3 halfA_, halfB_;
};

}  // namespace

btCollisionAlgorithm* TriggerAwareDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                            const btCollisionObjectWrapper* b,
                                                            btPersistentManifold* shared, ebtDispatcherQueryType type) {
  if (type == BT_CONTACT_POINT_ALGORITHMS && IsBox(a) && IsBox(b) && (IsTrigger(a) || IsTrigger(b))) {
    btCollisionAlgorithmConstructionInfo ci;
    ci.m_dispatcher1 = this;
    ci.m_manifold = shared;
    // Bullet's pool hands out elements of its configured size unchecked: a smaller pool than
    // this algorithm (a configuration without AlgorithmSize()) must not be used for it.
    const int size = int(sizeof(TriggerOverlapAlgorithm));
    void* mem = m_collisionAlgorithmPoolAllocator->getElementSize() >= size ? allocateCollisionAlgorithm(size)
                                                                             : btAlignedAlloc(size, 16);
    return new (mem) TriggerOverlapAlgorithm(ci, a, b);
  }
  return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
}

int TriggerAwareDispatcher::AlgorithmSize() { return int(sizeof(TriggerOverlapAlgorithm)); }

}  // namespace tv::bt
