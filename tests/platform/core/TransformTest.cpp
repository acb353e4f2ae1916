// The change-tracked transform: stamps for what moved, and cached world poses that follow every
// change of the transform, a parent or the parent link.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Each read of c fills the cached poses, and the change after it must make them stale again.
// Without the reads in between, a missing invalidation would go unnoticed because nothing would be
// cached yet.
TEST(TransformTest, WorldPosesFollowChangesOfAnyAncestor) {
  TestEngine t;
  GameObject* a = t.world.CreateObject("A");
  GameObject* b = t.world.CreateObject("B", a->transform());
  GameObject* c = t.world.CreateObject("C", b->transform());
  c->transform()->SetLocalPosition({0, 0, 1});
  EXPECT_EQ(c->transform()->position(), glm::vec3(0, 0, 1));  // caches every level

  a->transform()->SetLocalPosition({10, 0, 0});
  EXPECT_EQ(c->transform()->position(), glm::vec3(10, 0, 1)) << "a grandparent's move reaches the cache";
  // A quarter turn about Y takes c's local offset (0, 0, 1) to (1, 0, 0), so its world x is 10 + 1
  // = 11.
  b->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  EXPECT_NEAR(c->transform()->position().x, 11, 1e-5);
  EXPECT_NEAR(c->transform()->forward().x, 1, 1e-5);
  // The root's scale doubles the offset below it but not the root's own position: 10 + 2 * 1 = 12.
  a->transform()->SetLocalScale(glm::vec3(2));
  EXPECT_NEAR(c->transform()->position().x, 12, 1e-5);

  // Reparenting under an object whose cache is already fresh.
  GameObject* d = t.world.CreateObject("D");
  d->transform()->SetLocalPosition({0, 5, 0});
  (void)d->transform()->localToWorldMatrix();
  // Without the second argument the local position (0, 0, 1) is kept, so the new parent at (0, 5,
  // 0) puts c at (0, 5, 1).
  c->transform()->SetParent(d->transform());
  EXPECT_EQ(c->transform()->position(), glm::vec3(0, 5, 1));
  c->transform()->SetParent(nullptr, true);
  EXPECT_EQ(c->transform()->position(), glm::vec3(0, 5, 1)) << "world pose kept";
}

// A look is a stamp taken at some moment, and WorldChangedSince compares against it, so several
// observers can each keep their own.
TEST(TransformTest, StampsTellWhatMovedSinceALook) {
  TestEngine t;
  GameObject* car = t.world.CreateObject("Car");
  GameObject* wheel = t.world.CreateObject("Wheel", car->transform());
  GameObject* other = t.world.CreateObject("Other");
  uint64_t look = Transform::CurrentStamp();
  EXPECT_FALSE(wheel->transform()->WorldChangedSince(look));
  (void)car->transform()->position();  // reading changes nothing
  EXPECT_FALSE(car->transform()->WorldChangedSince(look));
  car->transform()->SetPosition({1, 0, 0});
  EXPECT_TRUE(car->transform()->WorldChangedSince(look));
  EXPECT_TRUE(wheel->transform()->WorldChangedSince(look)) << "moved with its parent";
  EXPECT_FALSE(other->transform()->WorldChangedSince(look));
  // A fresh look is needed here, since the wheel's earlier move would still count against the old
  // one.
  look = Transform::CurrentStamp();
  other->transform()->SetParent(car->transform());
  EXPECT_TRUE(other->transform()->WorldChangedSince(look)) << "a new parent is a move";
  EXPECT_FALSE(wheel->transform()->WorldChangedSince(look));
}

}  // namespace
}  // namespace tv::test
