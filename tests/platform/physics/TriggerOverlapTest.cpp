// The trigger overlap test against Bullet's own box-box contact: the same answer for random
// poses, including the edge-on-edge cases only the cross axes separate.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>

#include <random>

#include "platform/physics/TriggerOverlap.h"

namespace tv {
namespace {

struct Deepest : btDiscreteCollisionDetectorInterface::Result {
  btScalar depth = 1;
  void setShapeIdentifiersA(int, int) override {}
  void setShapeIdentifiersB(int, int) override {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar d) override { depth = std::min(depth, d); }
};

bool BulletSaysPenetrating(const btBoxShape& a, const btTransform& pa, const btBoxShape& b, const btTransform& pb) {
  btBoxBoxDetector detector(&a, &b);
  btDiscreteCollisionDetectorInterface::ClosestPointInput in;
  in.m_transformA = pa;
  in.m_transformB = pb;
  Deepest out;
  detector.getClosestPoints(in, out, nullptr);
  return out.depth < 0;
}

TEST(TriggerOverlap, AgreesWithBulletsBoxContact) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  int agree = 0, overlaps = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    btBoxShape a(btVector3(0.5f + std::abs(u(rng)), 0.3f + std::abs(u(rng)), 1 + std::abs(u(rng))));
    btBoxShape b(btVector3(2, 2, 2) * (0.2f + std::abs(u(rng))));
    btTransform pa(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), 3 * u(rng)), btVector3(0, 0, 0));
    btTransform pb(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), 3 * u(rng)),
                   btVector3(4 * u(rng), 4 * u(rng), 4 * u(rng)));
    bool ours = bt::BoxesOverlap(a.getHalfExtentsWithMargin(), pa, b.getHalfExtentsWithMargin(), pb);
    bool theirs = BulletSaysPenetrating(a, pa, b, pb);
    agree += ours == theirs;
    overlaps += theirs;
  }
  EXPECT_GT(overlaps, n / 10) << "the sample holds overlaps and misses alike";
  EXPECT_LT(overlaps, n * 9 / 10);
  // Bullet's box contact itself misses a few grazing edge contacts by a hair; allow those only.
  EXPECT_GE(agree, n - n / 200) << agree << " of " << n;
}

TEST(TriggerOverlap, SeparatedOnlyByAnEdgeAxis) {
  // Two unit cubes turned 45 degrees about different axes, edge towards edge: every face axis
  // overlaps, the cross product of the two edges separates them.
  btVector3 h(0.5f, 0.5f, 0.5f);
  btTransform a(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4), btVector3(0, 0, 0));
  btTransform b(btQuaternion(btVector3(1, 0, 0), SIMD_PI / 4), btVector3(0, 1.45f, 0));
  EXPECT_FALSE(bt::BoxesOverlap(h, a, h, b));
  b.setOrigin(btVector3(0, 1.35f, 0));
  btVector3 n;
  btScalar depth;
  ASSERT_TRUE(bt::BoxesOverlap(h, a, h, b, &n, &depth));
  EXPECT_NEAR(depth, 1.41421f - 1.35f, 1e-3f);
  EXPECT_LT(n.y(), -0.99f) << "from b towards a";
}

}  // namespace
}  // namespace tv
