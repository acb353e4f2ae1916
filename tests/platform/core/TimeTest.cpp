// Scaled and unscaled time, fixed steps and their catch-up cap, the main-thread queue.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/World.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

class StepCounter : public Component {
 public:
  int steps = 0;
  float seenDelta = 0;
  void OnPhysicsStep() override {
    ++steps;
    seenDelta = time().deltaTime();
  }
};

TEST(TimeTest, FixedStepsFollowScaledTimeAndCatchUpWithACap) {
  TestEngine t;
  auto* c = t.world.CreateObject("C")->AddComponent<StepCounter>();
  t.Seconds(1);
  EXPECT_EQ(c->steps, 50) << "50 steps per second";
  EXPECT_FLOAT_EQ(c->seenDelta, 1.0f / 50) << "deltaTime reads the fixed step inside it";
  EXPECT_EQ(t.engine.time().frameCount(), 60);
  EXPECT_NEAR(t.engine.time().time(), 1.0, 1e-5);

  t.engine.time().SetTimeScale(0.5f);
  t.Seconds(1);
  EXPECT_EQ(c->steps, 75);
  EXPECT_NEAR(t.engine.time().time(), 1.5, 1e-5);
  EXPECT_NEAR(t.engine.time().unscaledTime(), 2.0, 1e-5);

  t.engine.time().SetTimeScale(0);
  t.Seconds(1);
  EXPECT_EQ(c->steps, 75) << "no steps while paused";
  t.engine.time().SetTimeScale(1);

  // A 10 s hitch counts as at most the maximum delta, stepped at most the cap: a third of a
  // second owes more steps than the cap, so exactly the cap runs (none would be a dropped frame).
  static_assert(Time::kMaximumDelta / Time::kDefaultFixedDelta > Time::kMaxFixedStepsPerFrame);
  t.engine.StepFrame(600);
  EXPECT_EQ(c->steps - 75, Time::kMaxFixedStepsPerFrame);
  EXPECT_NEAR(t.engine.time().unscaledDeltaTime(), Time::kMaximumDelta, 1e-6);
  EXPECT_NEAR(t.engine.time().realtimeSinceStartup(), 13.0, 1e-9) << "real time is not clamped";
}

TEST(TimeTest, OtherThreadsPostToTheMainThread) {
  TestEngine t;
  int ran = 0;
  std::thread th([&] { t.engine.mainThread().Post([&] { ++ran; }); });
  th.join();
  EXPECT_EQ(ran, 0) << "nothing runs off the frame";
  t.Frames(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tv::test
