#pragma once
// Box triggers only need to know whether they overlap what touches them, not where: a full
// box-box contact (clipping, up to eight points, a persistent manifold refreshed every step)
// was most of a step where a car drives through a row of triggers. This dispatcher gives every
// box pair with a trigger side a separating-axis test that writes one point while they overlap
// (penetrating, as the box contact itself reports), so enters and exits come at the same steps.
#include <btBulletCollisionCommon.h>

namespace tv::bt {

class TriggerAwareDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                      btPersistentManifold* shared, ebtDispatcherQueryType type) override;
  // The size of the overlap algorithm, for the configuration's algorithm pool.
  static int AlgorithmSize();
};

// Whether two oriented boxes (half extents with their collision margins) overlap; when they do,
// the axis of least overlap (from b towards a) and its depth.
bool BoxesOverlap(const btVector3& halfA, const btTransform& poseA, const btVector3& halfB, const btTransform& poseB,
                  btVector3* normal = nullptr, btScalar* depth = nullptr);

}  // namespace tv::bt
