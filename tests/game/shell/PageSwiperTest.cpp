// The pager: follows a drag, changes page past the threshold, glides back below it.
#include <gtest/gtest.h>

#include "game/shell/Page_Swiper.h"
#include "platform/input/Input.h"
#include "platform/ui/Screen.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

struct PageSwiperTest : ::testing::Test {
  TestEngine t;
  Input input;
  FixedScreen screen;  // 1280 wide
  Page_Swiper* pager = nullptr;
  GameObject* strip = nullptr;

  PageSwiperTest() {
    t.engine.Provide<Input>(&input);
    t.engine.Provide<Screen>(&screen);
    t.engine.AddSystem(&input);
    strip = t.world.CreateObject("Pages");
    strip->transform()->SetLocalPosition({100, 5, 0});
    pager = strip->AddComponent<Page_Swiper>();
    t.Frames(1);
  }
  void Drag(float fromX, float toX) {
    input.QueuePointer({PointerEvent::Kind::Down, 0, {fromX, 300}});
    t.Frames(1);
    input.QueuePointer({PointerEvent::Kind::Move, 0, {toX, 300}});
    t.Frames(1);
  }
  void Release(float x) {
    input.QueuePointer({PointerEvent::Kind::Up, 0, {x, 300}});
    t.Frames(1);
  }
  float X() const { return strip->transform()->localPosition.x; }
};

TEST_F(PageSwiperTest, FollowsTheDragAndTurnsAPagePastTheThreshold) {
  Drag(900, 500);  // 400 px to the left: 31 % of the width
  EXPECT_FLOAT_EQ(X(), 100 - 400);
  EXPECT_FLOAT_EQ(strip->transform()->localPosition.y, 5);
  Release(500);
  EXPECT_FLOAT_EQ(pager->location().x, 100 - 1280);
  t.Seconds(0.6);  // the glide settles in `easing` seconds
  EXPECT_NEAR(X(), 100 - 1280, 1e-3);
  Drag(300, 800);  // and back to the right
  Release(800);
  t.Seconds(0.6);
  EXPECT_NEAR(X(), 100, 1e-3);
}

TEST_F(PageSwiperTest, AShortDragGlidesBack) {
  Drag(600, 400);  // 200 px: below 20 %
  EXPECT_FLOAT_EQ(X(), -100);
  Release(400);
  t.Frames(15);  // halfway through the glide: on the way back
  EXPECT_GT(X(), -100);
  EXPECT_LT(X(), 100);
  t.Seconds(0.6);
  EXPECT_NEAR(X(), 100, 1e-3);
  EXPECT_FLOAT_EQ(pager->location().x, 100);
}

}  // namespace
}  // namespace tv::test
