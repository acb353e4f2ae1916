/*
 * Plays the splash from boot to the switch to "Next" on the manual clock. SplashScene describes
 * the scene and keeps references to the splash, its bar and its label; a test prepares store, time
 * scale or load length, calls Start and then advances time. The references empty when the scene
 * changes, so they are tested before use near the switch.
 */
#include "game/shell/Splash.h"

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "game/data/Keys.h"

namespace tv {
namespace {

struct SplashScene : ::testing::Test, test::ShellFixture {
  Ref<Splash> splash;
  Ref<Slider> bar;
  Ref<Text> label;
  SplashScene() {
    first = [this](SceneBuild& b) {
      GameObject* o = b.world.CreateObject("Splash");
      splash = o->AddComponent<Splash>();
      splash->LoadingSceneName = "Next";
      label = b.world.CreateObject("loadingText", o->transform())->AddComponent<Text>();
      GameObject* barObject = b.world.CreateObject("sliderBar", o->transform());
      bar = barObject->AddComponent<Slider>();
      // The bar starts hidden, so its becoming active marks the end of the start delay.
      barObject->SetActive(false);
      splash->loadingText = label;
      splash->sliderBar = bar;
    };
  }
};

TEST_F(SplashScene, BootWritesTheKeysAndFixesTheRunSettings) {
  // A value left from before, to show that boot resets this key and does not merely fill in
  // missing ones.
  keys::Set(*store, keys::GameSound, 5);
  engine.time().SetTimeScale(0.25f);
  Start();
  Frames(1);
  EXPECT_EQ(Splash::instance.get(), splash.get());
  for (const auto* k : {&keys::RateUsPanel, &keys::ShowRatePanel, &keys::GameSound}) {
    EXPECT_TRUE(keys::Has(*store, *k)) << k->name;
    EXPECT_EQ(keys::Get(*store, *k), 0) << k->name;
  }
  EXPECT_TRUE(engine.screenNeverSleeps);
  EXPECT_EQ(engine.targetFrameRate, 60);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(SplashScene, AFastLoadStillShowsTheSplashForTheStartDelayAndTheMinimumTime) {
  Start();
  Seconds(1.95);
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  EXPECT_FALSE(splash->loadScene);
  Seconds(0.1);
  ASSERT_TRUE(bar) << "the splash was gone at 2.05 s";
  EXPECT_TRUE(bar->gameObject()->activeSelf());

  // Watch every frame until the switch: "100%" only with the bar at 1, the percentage before it
  // at most 99, the bar never going back, and the app-open ad asked for once.
  int lastPercent = -1;
  float lastValue = 0;
  int frames = int(2.05 * 60);
  while (scene() != "Next" && frames < 1000) {
    Frames(1);
    ++frames;
    // The last frame may already have removed the splash, and its label and bar with it.
    if (!label || !bar) break;
    if (label->text == "100%") {
      EXPECT_EQ(bar->value(), 1.0f);
      EXPECT_LE(lastPercent, 99);
    } else {
      lastPercent = std::stoi(label->text);
      EXPECT_GE(bar->value(), lastValue);
      lastValue = bar->value();
    }
  }
  EXPECT_EQ(scene(), "Next");
  double seconds = frames / 60.0;
  // The 2 s delay plus 99% of the 4 s minimum gives 5.96 s, with a few frames of tolerance either
  // way.
  EXPECT_GE(seconds, 2 + 0.99 * 4 - 0.05);
  EXPECT_LE(seconds, 2 + 0.99 * 4 + 0.1);
  ASSERT_TRUE(AdsManager::instance);
  EXPECT_EQ(AdsManager::instance->calls().appOpen, 1);
}

TEST_F(SplashScene, TheBarWaitsForASlowLoad) {
  nextSteps = 900;  // 15 s of load at one step a frame
  Start();
  // 2 s of delay leave 6 s of loading, 360 of the 900 steps.
  Seconds(8);
  ASSERT_TRUE(splash && bar);
  EXPECT_FALSE(splash->didReach90);
  // Load share about 6 s / 15 s = 0.4: the time share (1) is not what is shown.
  EXPECT_NEAR(bar->value(), 6.0 / 15.0, 0.02);
  int more = FramesUntilScene("Next");
  EXPECT_EQ(scene(), "Next");
  EXPECT_GE(8 + more / 60.0, 2 + 15 * 0.99);
  EXPECT_EQ(AdsManager::instance->calls().appOpen, 1);
}

TEST_F(SplashScene, StartDelayIsGameTime) {
  Start();
  Frames(1);
  // At scale 0 the five seconds add no game time, so the delay must not run out.
  engine.time().SetTimeScale(0);
  Seconds(5);
  EXPECT_FALSE(splash->loading);
  engine.time().SetTimeScale(1);
  Seconds(2.05);
  EXPECT_TRUE(splash->loading);
}

}  // namespace
}  // namespace tv
