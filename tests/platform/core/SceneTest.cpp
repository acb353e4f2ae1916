// Direct and asynchronous scene loads, held activation, objects kept across loads.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Registers two small scenes under the names A and B, whose builders differ only in that name.
// Each creates one object with a Recorder and queues three steps for Part0 to Part2. Both
// recorders append to the one journal, so it shows the order of hooks across a scene change.
struct SceneTest : ::testing::Test {
  TestEngine t;
  std::vector<std::string> journal;
  void SetUp() override {
    for (const char* name : {"A", "B"}) {
      // The lambda runs long after this loop, at a load. Keeping the bare name pointer works
      // because it points to a string literal, and the fixture behind `this` outlives the engine's
      // use of it in a test.
      t.engine.scenes().Register(name, [this, name](SceneBuild& b) {
        auto* r = b.world.CreateObject(std::string("In") + name)->AddComponent<Recorder>();
        r->journal = &journal;
        r->label = name;
        r->noteUpdates = false;
        // Three steps: an asynchronous load spreads them over three frames.
        for (int i = 0; i < 3; ++i) b.Step([&b, i] { b.world.CreateObject("Part" + std::to_string(i)); });
      });
    }
  }
};

// LoadScene only accepts the request: InA can't be found until a frame has run. An unregistered
// name is refused at once with false and a log line.
TEST_F(SceneTest, DirectLoadSwitchesAtTheEndOfTheFrame) {
  ASSERT_TRUE(t.engine.scenes().LoadScene("A"));
  EXPECT_EQ(t.world.Find("InA"), nullptr);
  t.Frames(1);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "A");
  ASSERT_NE(t.world.Find("InA"), nullptr);
  EXPECT_NE(t.world.Find("Part2"), nullptr) << "a direct load runs every step at once";
  t.engine.scenes().LoadScene("B");
  t.Frames(1);
  EXPECT_EQ(t.world.Find("InA"), nullptr);
  EXPECT_NE(t.world.Find("InB"), nullptr);
  EXPECT_FALSE(t.engine.scenes().LoadScene("Nowhere"));
  EXPECT_TRUE(t.engine.log().Contains("Scene 'Nowhere' couldn't be loaded"));
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  t.engine.scenes().LoadScene("A");
  t.Frames(2);  // built, then started
  // Only the parent is marked. The child has no mark of its own and must survive through its link
  // to the parent.
  GameObject* keeper = t.world.CreateObject("Keeper");
  t.world.MarkPersistent(keeper);
  GameObject* keptChild = t.world.CreateObject("KeptChild", keeper->transform());
  // Drops the hooks A logged while starting, so the final comparison covers the switch alone.
  journal.clear();

  auto op = t.engine.scenes().LoadSceneAsync("B");
  op->allowSceneActivation = false;
  std::vector<float> progress;
  // Eight frames are more than the three build steps need, so the last reading shows the held
  // state.
  for (int i = 0; i < 8; ++i) {
    t.Frames(1);
    progress.push_back(op->progress());
  }
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_LT(progress[0], 0.9f) << "the bar moves over frames";
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(journal.empty()) << "objects of a held scene run no hooks";
  EXPECT_EQ(t.world.Find("InB"), nullptr) << "and are not found";
  EXPECT_NE(t.world.Find("InA"), nullptr);

  op->allowSceneActivation = true;
  t.Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "B");
  EXPECT_EQ(t.world.Find("InA"), nullptr);
  EXPECT_NE(t.world.Find("InB"), nullptr);
  // The old scene is fully torn down before the new one's first hook.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Disable", "A.Destroy", "B.Create", "B.Enable"}));
  EXPECT_EQ(t.world.Find("Keeper"), keeper);
  EXPECT_EQ(t.world.Find("Keeper/KeptChild"), keptChild);
}

}  // namespace
}  // namespace tv::test
