// Timed sequences: waits in game and real time, time scale 0, nesting, stopping.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/World.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Drives small coroutines on a Seq component and checks the order and the frame in which they
// write to its marks list. StartCoroutine runs a body at once up to its first suspension; frames
// of the TestEngine then resume the waits that are due. Comparing marks exactly shows both a
// missing and an extra resumption, so some tests clear the list between phases.
class Seq : public Component {
 public:
  std::vector<std::string> marks;
  Task Waits(float seconds) {
    marks.push_back("begin");
    co_await WaitSeconds(seconds);
    marks.push_back("scaled");
    co_await WaitRealSeconds(seconds);
    marks.push_back("real");
  }
  Task Frames() {
    co_await NextFrame();
    marks.push_back("f1");
    co_await NextFrame();
    marks.push_back("f2");
  }
  Task Inner() {
    marks.push_back("inner-begin");
    co_await NextFrame();
    marks.push_back("inner-end");
  }
  Task Outer() {
    co_await Inner();
    marks.push_back("outer-end");
  }
  bool flag = false;
  Task Until() {
    // The lambda reads flag through this whenever the condition is polled, so the component must
    // outlive the wait.
    co_await WaitUntil([this] { return flag; });
    marks.push_back("until");
  }
  Task Forever() {
    for (;;) {
      marks.push_back("tick");
      co_await NextFrame();
    }
  }
  Task Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
  bool noteLate = false;
  void OnLateFrame() override {
    if (noteLate) marks.push_back("late");
  }
  Task EndOfFrame() {
    co_await WaitEndOfFrame();
    marks.push_back("eof");
  }
};

struct CoroutineTest : ::testing::Test {
  TestEngine t;
  Seq* s = nullptr;
  void SetUp() override { s = t.world.CreateObject("S")->AddComponent<Seq>(); }
};

TEST_F(CoroutineTest, RunsAtOnceToTheFirstWait) {
  s->StartCoroutine(s->Waits(1));
  EXPECT_EQ(s->marks, (std::vector<std::string>{"begin"}));
}

TEST_F(CoroutineTest, GameTimeWaitStandsStillAtTimeScaleZeroRealTimeWaitDoesNot) {
  s->StartCoroutine(s->Waits(1));
  t.engine.time().SetTimeScale(0);
  t.Seconds(5);
  EXPECT_EQ(s->marks.size(), 1u) << "scaled wait must not end while paused";
  t.engine.time().SetTimeScale(1);
  // The wait still has its full second left, which is 60 frames of 1/60 s: 59 leave it pending and
  // the next one ends it.
  t.Frames(59);
  EXPECT_EQ(s->marks.size(), 1u);
  t.Frames(1);
  EXPECT_EQ(s->marks.back(), "scaled");
  // The real-time wait began in the frame that wrote "scaled", so it too needs 60 more frames, now
  // at scale 0.
  t.engine.time().SetTimeScale(0);
  t.Frames(59);
  EXPECT_EQ(s->marks.back(), "scaled");
  t.Frames(1);
  EXPECT_EQ(s->marks.back(), "real") << "real-time wait ignores the time scale";
}

TEST_F(CoroutineTest, NextFrameNestedSequencesAndConditions) {
  s->noteLate = true;
  s->StartCoroutine(s->Frames());
  s->StartCoroutine(s->Outer());
  s->StartCoroutine(s->Until());
  // Frames and Until suspend before their first mark, so only Inner, entered through Outer, has
  // written.
  EXPECT_EQ(s->marks, (std::vector<std::string>{"inner-begin"}));
  s->marks.clear();
  t.Frames(1);
  // Outer resumes in the same frame in which Inner ends; flag is still false, so Until writes
  // nothing.
  EXPECT_EQ(s->marks, (std::vector<std::string>{"f1", "inner-end", "outer-end", "late"}));
  s->flag = true;
  s->marks.clear();
  t.Frames(1);
  EXPECT_EQ(s->marks, (std::vector<std::string>{"f2", "until", "late"}));
}

TEST_F(CoroutineTest, EndOfFrameWaitResumesAfterLateHooks) {
  s->noteLate = true;
  t.Frames(1);
  s->marks.clear();
  s->StartCoroutine(s->EndOfFrame());
  t.Frames(1);
  EXPECT_EQ(s->marks, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(CoroutineTest, StopsOnDeactivationDestroyHandleAndStopAll) {
  auto h = s->StartCoroutine(s->Forever());
  t.Frames(2);
  // One tick at the start plus one for each of two frames makes 3.
  EXPECT_EQ(std::count(s->marks.begin(), s->marks.end(), "tick"), 3);
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  t.Frames(2);
  EXPECT_EQ(std::count(s->marks.begin(), s->marks.end(), "tick"), 3) << "deactivation stops it";
  EXPECT_FALSE(t.world.scheduler().IsRunning(h));

  h = s->StartCoroutine(s->Forever());
  s->StopCoroutine(h);
  s->StartCoroutine(s->Forever());
  s->StartCoroutine(s->Forever());
  // Two, not three: the sequence behind h was stopped before these began.
  EXPECT_EQ(t.world.scheduler().runningCount(), 2u);
  s->StopAllCoroutines();
  EXPECT_EQ(t.world.scheduler().runningCount(), 0u);

  s->StartCoroutine(s->Forever());
  t.world.Destroy(s->gameObject());
  t.Frames(2);
  EXPECT_EQ(t.world.scheduler().runningCount(), 0u);
}

TEST_F(CoroutineTest, DisablingTheComponentKeepsItsSequencesRunning) {
  s->StartCoroutine(s->Forever());
  s->SetEnabled(false);
  t.Frames(1);
  EXPECT_EQ(std::count(s->marks.begin(), s->marks.end(), "tick"), 2);
}

TEST_F(CoroutineTest, InactiveObjectCannotStartASequence) {
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->StartCoroutine(s->Forever()));
  // An empty list shows that calling Forever only creates the task: its body would have written a
  // tick on entry.
  EXPECT_TRUE(s->marks.empty());
  EXPECT_TRUE(t.engine.log().Contains("Coroutine couldn't be started"));
}

TEST_F(CoroutineTest, AnExceptionEndsTheSequenceWithAnError) {
  s->StartCoroutine(s->Throws());
  // The throw comes on resumption in this frame; it is caught and logged with its text instead of
  // leaving Frames.
  t.Frames(1);
  EXPECT_EQ(t.world.scheduler().runningCount(), 0u);
  EXPECT_TRUE(t.engine.log().Contains("boom"));
}

}  // namespace
}  // namespace tv::test
