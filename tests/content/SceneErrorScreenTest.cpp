// A scene whose build fails (a file that does not load, a strict lookup that misses) shows the
// error with a way out instead of crashing, and nothing half-built stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "content/SceneErrorScreen.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Runs scenes whose builders fail on purpose and checks what the player is left with. The fixture
// installs ShowSceneError as the build error handler and registers three failing scenes: one
// throws during a direct build, one throws at once with a long message, and one throws from a
// later build step. The tests load a scene, run frames, look for leftovers in the world and then
// call ExpectErrorScreen. A last test checks WrapAtSpaces on its own. This message has about 265
// characters, too many for two lines of 95.
const char* const kLongError =
    "levels/stunts/course_07.json:212: object 'Course_07/Section_3/MovingPlatform_2': field 'waypoints' "
    "expects a list of 3-number positions, found a string; levels/stunts/course_07.json:230: object "
    "'Course_07/FinishPoint': unknown component class 'FinishPoint_Parkour2'";

struct SceneErrorTest : ::testing::Test {
  TestEngine t;
  SceneErrorTest() {
    t.engine.scenes().SetBuildErrorHandler(content::ShowSceneError);
    t.engine.scenes().Register("Broken", [](SceneBuild& b) {
      b.world.CreateObject("HalfBuilt");
      SceneLoad s = LoadSceneText(b.world, "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"class\": \"Nope\" } ] } ] }",
                                  "ui/broken.json");
      // LoadSceneText reports failure in its return value, so the builder has to throw for the
      // error handler to see it. HalfBuilt already exists by then, which gives the test something
      // that must be gone.
      if (!s) throw SceneError(s.error);
    });
    t.engine.scenes().Register("BrokenLong", [](SceneBuild&) {
      throw SceneError(kLongError);
    });
    t.engine.scenes().Register("BrokenStep", [](SceneBuild& b) {
      GameObject* root = b.world.CreateObject("Root");
      b.Step([] {});
      // root is captured by value because it is a local of the builder.
      b.Step([&b, root] {
        b.world.CreateObject("Child", root->transform());
        SceneInstance none;
        none.file = "ui/menu.json";
        // The instance holds Root, whose one child is Child, so the strict lookup of Root/Missing
        // throws, with the file name set above in its message.
        none.roots = {root};
        none.RequireObject("Root/Missing");
      });
      b.Step([&b] { b.world.CreateObject("NeverMade"); });
    });
  }
  // Call this last in a test: it presses the quit button, and a second call would fail on the
  // check that no quit was requested.
  void ExpectErrorScreen(const std::string& contains) {
    ASSERT_NE(t.world.Find("SceneErrorPanel"), nullptr);
    std::string shown = t.world.Find("SceneErrorText")->GetComponent<Text>()->text;
    std::replace(shown.begin(), shown.end(), '\n', ' ');  // the label breaks long errors into lines
    EXPECT_NE(shown.find(contains), std::string::npos) << shown;
    EXPECT_TRUE(t.engine.log().Contains(contains));
    EXPECT_FALSE(t.engine.quitRequested());
    EXPECT_TRUE(t.world.Find("SceneErrorQuitBtn")->GetComponent<Button>()->Press());
    EXPECT_TRUE(t.engine.quitRequested());
  }
};

TEST_F(SceneErrorTest, ADirectLoadThatThrowsShowsTheErrorInstead) {
  t.engine.scenes().LoadScene("Broken");
  t.Frames(2);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Broken");
  EXPECT_EQ(t.world.Find("HalfBuilt"), nullptr);
  ExpectErrorScreen("ui/broken.json:1: object 'A': unknown component class 'Nope'");
}

TEST_F(SceneErrorTest, AFailingStepOfABackgroundLoadEndsTheBuildAndShowsTheError) {
  auto op = t.engine.scenes().LoadSceneAsync("BrokenStep");
  // The limit of 20 frames turns a load that never ends into a failed assertion instead of a hang.
  for (int i = 0; i < 20 && !op->isDone(); ++i) t.Frames(1);
  ASSERT_TRUE(op->isDone());
  t.Frames(1);
  EXPECT_EQ(t.world.Find("Root"), nullptr);
  EXPECT_EQ(t.world.Find("NeverMade"), nullptr);
  ExpectErrorScreen("ui/menu.json: no object 'Root/Missing'");
}

TEST_F(SceneErrorTest, ALongErrorIsShownInLinesThatFitTheScreen) {
  t.engine.scenes().LoadScene("BrokenLong");
  t.Frames(2);
  std::string shown = t.world.Find("SceneErrorText")->GetComponent<Text>()->text;
  std::istringstream lines(shown);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) EXPECT_LE(line.size(), 95u) << line;
  EXPECT_GE(count, 3);
  ExpectErrorScreen(kLongError);
}

TEST(WrapAtSpacesTest, BreaksAtTheLastSpaceThatFitsAndKeepsEveryCharacter) {
  struct Case {
    const char* text;
    size_t width;
    const char* wrapped;
  };
  const Case cases[] = {
      {"", 10, ""},
      {"fits on one line", 16, "fits on one line"},
      {"aaa bbb ccc", 7, "aaa bbb\nccc"},
      {"aaa bbb ccc ddd", 8, "aaa bbb\nccc ddd"},
      {"a-very-long-path bb cc", 6, "a-very-long-path\nbb cc"},  // too long to break: a line of its own
      {"one\ntwo three four", 9, "one\ntwo three\nfour"},        // a line break already there starts a line
  };
  // With width 7, "aaa bbb" fits exactly and the newline takes the place of the space after it.
  // With width 8, adding "ccc" would need 11, so the break falls at the same space.
  for (const Case& c : cases) EXPECT_EQ(content::WrapAtSpaces(c.text, c.width), c.wrapped) << c.text;
}

}  // namespace
}  // namespace tv::test
