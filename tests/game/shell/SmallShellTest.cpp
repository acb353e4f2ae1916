// The loading-screen decorations, the developer shortcuts and the objects kept across scenes.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/data/Data_Info_Handler.h"
#include "game/shell/LoadingImage.h"
#include "game/shell/LoadingscreenImage.h"
#include "game/shell/TestSplash.h"
#include "game/shell/closedemo.h"
#include "game/shell/demoscene_Test.h"

namespace tv {
namespace {

// Each test gets its own engine and store. The scene is described in `first`, which must be set
// before Start because Start builds it.
struct Shell : ::testing::Test, test::ShellFixture {};

TEST_F(Shell, LoadingDotsLightOneMoreEveryHalfSecondThenStartOver) {
  std::vector<Ref<GameObject>> dots;
  first = [&](SceneBuild& b) {
    auto* row = b.world.CreateObject("Dots")->AddComponent<LoadingImage>();
    for (int i = 0; i < 3; ++i) {
      dots.push_back(b.world.CreateObject("Dot_" + std::to_string(i)));
      row->Dots.push_back(dots.back());
    }
  };
  Start();
  auto lit = [&] {
    std::string s;
    for (auto& d : dots) s += d->activeSelf() ? '1' : '0';
    return s;
  };
  Frames(1);
  EXPECT_EQ(lit(), "100");
  // Thirty frames are half a second at 60 frames a second, one step of the row.
  Frames(30);
  EXPECT_EQ(lit(), "110");
  Frames(30);
  EXPECT_EQ(lit(), "111");
  Frames(30);
  // After the full row the count goes back to one dot, not to none.
  EXPECT_EQ(lit(), "100");
  Frames(30);
  EXPECT_EQ(lit(), "110");
}

TEST_F(Shell, LoadingPictureCyclesAndWraps) {
  Ref<LoadingscreenImage> cycler;
  Ref<Image> image;
  first = [&](SceneBuild& b) {
    GameObject* o = b.world.CreateObject("Picture");
    cycler = o->AddComponent<LoadingscreenImage>();
    image = o->AddComponent<Image>();
    cycler->loadingImage = image;
    cycler->loadingSprites = {"a", "b", "c"};
  };
  Start();
  // The extra 0.05 s keeps the checks clear of the moment of change. One change by now gives b;
  // two more seconds pass c and wrap to a, index 0.
  Seconds(1.05);
  EXPECT_EQ(image->sprite, "b");
  Seconds(2);
  EXPECT_EQ(image->sprite, "a");
  EXPECT_EQ(cycler->currentIndex, 0);
  cycler->loadingSprites.clear();  // bad content: a warning, no crash
  Seconds(1.1);
  EXPECT_TRUE(engine.log().Contains("no loading pictures"));
}

TEST_F(Shell, TestSplashLoadsTheFlaggedSceneOrStays) {
  struct Case {
    bool mainMenu, gameplay, stunts;
    const char* expected;
  };
  // With several flags set the order decides: mainMenu wins over Gameplay, and Gameplay over
  // Stunts. With none set the scene stays as it is.
  for (const Case& c : {Case{false, false, false, "First"}, Case{true, true, false, "MainMenu"},
                        Case{false, true, true, "Gameplay_City"}, Case{false, false, true, "Gameplay_Stunts"}}) {
    // A fresh fixture per case, so each one begins in First again.
    test::ShellFixture f;
    f.first = [&](SceneBuild& b) {
      auto* t = b.world.CreateObject("TestSplash")->AddComponent<TestSplash>();
      t->mainMenu = c.mainMenu;
      t->Gameplay = c.gameplay;
      t->Stunts = c.stunts;
    };
    f.Start();
    f.Frames(3);
    EXPECT_EQ(f.scene(), c.expected);
  }
}

TEST_F(Shell, DeveloperButtonsLoadTheMenuOrQuit) {
  first = [](SceneBuild& b) {
    GameObject* o = b.world.CreateObject("Dev");
    o->AddComponent<demoscene_Test>();
    o->AddComponent<closedemo>();
  };
  Start();
  Frames(1);
  ASSERT_TRUE(world.FindComponentByClass("closedemo")->CallOperation("CloseDemo"));
  // Quitting is only a request here, so the same world can go on to try the other button.
  EXPECT_TRUE(engine.quitRequested());
  ASSERT_TRUE(world.FindComponentByClass("demoscene_Test")->CallOperation("Next_Scene"));
  Frames(1);
  EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(Shell, MarkedObjectsLiveThroughSceneChanges) {
  first = [](SceneBuild& b) {
    // This object gets no DontDestroy, unlike Kept below, so it has to survive the change by its
    // own means.
    b.world.CreateObject("Data_Info_Handler")->AddComponent<Data_Info_Handler>();
    b.world.CreateObject("Kept")->AddComponent<DontDestroy>();
    b.world.CreateObject("Dropped");
  };
  Start();
  Frames(1);
  engine.scenes().LoadScene("Next");
  Frames(2);
  EXPECT_EQ(scene(), "Next");
  EXPECT_TRUE(world.Find("Kept"));
  EXPECT_TRUE(world.Find("AdsManager"));
  EXPECT_TRUE(Data_Info_Handler::instance);
  // The unmarked object shows that the change really does clear the old scene.
  EXPECT_FALSE(world.Find("Dropped"));
}

}  // namespace
}  // namespace tv
