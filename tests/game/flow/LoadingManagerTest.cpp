/*
 * Drives the loading screen through scene changes on a simulated clock of 60 frames a second. The
 * fixture builds a first scene holding the manager, its panel and its bar; LoadScene shows the
 * panel, and the switch comes once both ten seconds and the load itself are over. The last test
 * enters through ChangeScene and LaunchMode instead, with and without a manager present.
 */
#include "game/flow/LoadingManager.h"

#include <gtest/gtest.h>

#include "game/flow/ModeLaunch.h"
#include "game/shell/ShellFixture.h"

namespace tv {
namespace {

struct LoaderScene : ::testing::Test, test::ShellFixture {
  Ref<LoadingManager> manager;
  Ref<GameObject> panel;
  Ref<Slider> bar;
  LoaderScene() {
    // Has to be assigned before Start(), which brings up the scene this builds.
    first = [this](SceneBuild& b) {
      manager = b.world.CreateObject("LoadingManager")->AddComponent<LoadingManager>();
      panel = b.world.CreateObject("LoadingPanel");
      bar = b.world.CreateObject("sliderBar", panel->transform())->AddComponent<Slider>();
      panel->SetActive(false);
      manager->LoadingPanel = panel;
      manager->sliderBar = bar;
    };
    Start();
    Frames(1);
  }
};

TEST_F(LoaderScene, AFastLoadKeepsThePanelUpTenSecondsAndResumesAPausedGame) {
  ASSERT_EQ(LoadingManager::instance.get(), manager.get());
  // The bar advances in game time, so a scale left at 0 would hold it still; LoadScene has to set
  // it back to 1.
  engine.time().SetTimeScale(0);  // a paused game
  LoadingManager::instance->LoadScene("Next");
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(manager->SceneName, "Next");
  AdsManager& ads = *AdsManager::instance;
  EXPECT_TRUE(ads.ScreenChangeBool);
  EXPECT_EQ(ads.calls().mrecShown, 1);
  EXPECT_TRUE(engine.log().Contains("Pro :0"));

  int frames = FramesUntilScene("Next", 2000);
  EXPECT_EQ(scene(), "Next");
  EXPECT_GE(frames / 60.0, 10.0);
  EXPECT_LE(frames / 60.0, 10.2);
  EXPECT_GE(ads.calls().mrecDestroyed, 1);
}

TEST_F(LoaderScene, TheBarFillsInGameTime) {
  manager->LoadScene("Next");
  Seconds(3);
  ASSERT_TRUE(bar);
  EXPECT_NEAR(bar->value(), 0.3f, 0.01f);
  engine.time().SetTimeScale(0.5f);
  Seconds(2);
  // Three seconds at full speed give 0.3; two more at half speed count as one, giving 0.4 of the
  // ten-second fill.
  EXPECT_NEAR(bar->value(), 0.4f, 0.01f);
}

TEST_F(LoaderScene, ASlowLoadSwitchesWhenItIsReady) {
  nextSteps = 900;  // 15 s at one step a frame
  manager->LoadScene("Next");
  Seconds(11);
  ASSERT_TRUE(bar);
  // After 660 of the 900 load steps the bar stands at its end, not at 1.1, and the old scene is
  // still shown.
  EXPECT_EQ(bar->value(), 1.0f);
  EXPECT_NE(scene(), "Next");
  FramesUntilScene("Next");
  EXPECT_EQ(scene(), "Next");
}

// Its type name is what the error message below begins with, identifying the caller.
struct Launcher : Component {};

// The menu and the modes change scene through the loading screen; without one the caller is named.
TEST_F(LoaderScene, ChangeSceneGoesThroughTheLoadingScreen) {
  auto* caller = engine.world().CreateObject("Caller")->AddComponent<Launcher>();
  EXPECT_TRUE(ChangeScene(*caller, "Next"));
  EXPECT_EQ(manager->SceneName, "Next");
  EXPECT_TRUE(panel->activeSelf());
  FramesUntilScene("Next");
  EXPECT_EQ(scene(), "Next");

  ASSERT_EQ(LoadingManager::instance.get(), nullptr);  // gone with its scene
  caller = engine.world().CreateObject("Caller")->AddComponent<Launcher>();
  EXPECT_FALSE(ChangeScene(*caller, "MainMenu"));
  LaunchMode(*caller, "MainMenu");
  // Leaves time for a wrongly started load to show itself; the scene must still be the old one.
  Frames(30);
  EXPECT_EQ(scene(), "Next");
  EXPECT_TRUE(engine.log().Contains("Launcher: no LoadingManager; cannot load MainMenu"));
}

}  // namespace
}  // namespace tv
