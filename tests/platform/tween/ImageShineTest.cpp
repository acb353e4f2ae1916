// The shine band: one sweep, looping sweeps with a pause, stop on hide.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/tween/ImageShine.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

TEST(ImageShineTest, SweepsOnceAcrossTheImage) {
  TestEngine t;
  auto* shine = t.world.CreateObject("Icon")->AddComponent<ImageShine>();
  shine->duration = 0.5f;
  EXPECT_EQ(shine->location(), -1);
  shine->Play();
  t.Frames(15);
  EXPECT_NEAR(shine->location(), 0.5f, 1e-4);
  t.Frames(15);
  EXPECT_FALSE(shine->isShining());
  EXPECT_EQ(shine->sweeps(), 1);
  t.Frames(60);
  EXPECT_EQ(shine->sweeps(), 1);
  t.engine.time().SetTimeScale(0);  // menus shine while the game is paused
  shine->Play();
  t.Frames(30);
  EXPECT_EQ(shine->sweeps(), 2);
}

TEST(ImageShineTest, LoopsWithAPauseAndStopsWhenHidden) {
  TestEngine t;
  GameObject* icon = t.world.CreateObject("Icon");
  auto* shine = icon->AddComponent<ImageShine>();
  shine->duration = 0.5f;
  shine->loop = true;
  shine->loopDelay = 1;
  shine->Play();
  t.Frames(30);
  EXPECT_EQ(shine->sweeps(), 1);
  t.Frames(30);  // inside the pause
  EXPECT_EQ(shine->location(), -1);
  t.Frames(60);
  EXPECT_EQ(shine->sweeps(), 2);
  icon->SetActive(false);
  icon->SetActive(true);
  t.Frames(200);
  EXPECT_EQ(shine->sweeps(), 2);
}

}  // namespace
}  // namespace tv::test
