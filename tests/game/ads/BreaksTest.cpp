// The in-play ad break and the self-hiding loading overlay.
#include "AdsFixture.h"

#include "game/ads/AdShowGameplay.h"
#include "platform/ui/Image.h"

namespace tv::test {
namespace {

using Breaks = AdsFixture;

// Stepping 2.4 s is 144 frames and 0.15 s is 9 more, so the two checks stand at frames 144 and
// 153, either side of the 150 that make 2.5 s. The second showing repeats this to prove that the
// wait starts again from zero.
TEST_F(Breaks, TheOverlayHidesItselfTwoAndAHalfRealSecondsAfterEachShowing) {
  Build();
  Frames(1);
  engine.time().SetTimeScale(0);  // real time: it runs while the game is paused
  overlay->SetActive(true);
  Seconds(2.4);
  EXPECT_TRUE(overlay->activeSelf());
  Seconds(0.15);
  EXPECT_FALSE(overlay->activeSelf());
  overlay->SetActive(true);
  Seconds(2.4);
  EXPECT_TRUE(overlay->activeSelf()) << "a new showing waits its own 2.5 s";
  Seconds(0.15);
  EXPECT_FALSE(overlay->activeSelf());
}

// Call Boot before Make, as the break asks the coordinator that Boot creates. The batch stays open
// until Make returns, so the panel, text and image are assigned before it closes.
struct BreakScene : AdsFixture {
  AdShowGameplay* brk = nullptr;
  GameObject* panel = nullptr;
  Text* text = nullptr;
  Image* fill = nullptr;
  void Make() {
    World::Batch batch(world);
    GameObject* o = world.CreateObject("AdShowGameplay");
    brk = o->AddComponent<AdShowGameplay>();
    panel = world.CreateObject("adisloadingPanel");
    text = world.CreateObject("countdownText", panel->transform())->AddComponent<Text>();
    fill = world.CreateObject("fillImage", panel->transform())->AddComponent<Image>();
    brk->adisloadingPanel = panel;
    brk->countdownText = text;
    brk->fillImage = fill;
  }
};

TEST_F(BreakScene, ABreakEveryMinuteOfPlayCountsDownThenAsksTheGameplayGate) {
  Boot();
  Make();
  Frames(1);
  EXPECT_FALSE(panel->activeSelf());
  Seconds(30);
  engine.time().SetTimeScale(0);
  Seconds(20);  // paused: does not count
  engine.time().SetTimeScale(1);
  // Played time is now about 59.9 s, and the next 0.2 s carries it past 60. Had the 20 paused
  // seconds counted, the panel would already be up here.
  Seconds(29.9);
  EXPECT_FALSE(panel->activeSelf());
  Seconds(0.2);
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_TRUE(brk->isAdSequenceActive);
  // The text is recorded only when it changes, so the list holds each number once however many
  // frames it stays.
  std::vector<std::string> shown{text->text};
  while (panel->activeSelf()) {
    if (text->text != shown.back()) shown.push_back(text->text);
    brk->PrepareAndShowAdWithCountdown();  // during a break: nothing
    Frames(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  // The panel closes before the gate is asked: the loading overlay covers the gap, and the gate's
  // count moves from 0 to 1 within the next 1.25 s.
  EXPECT_EQ(ads->calls().gameplayGate, 0);
  EXPECT_TRUE(overlay->activeSelf());
  Seconds(1.25);
  EXPECT_EQ(ads->calls().gameplayGate, 1);
  EXPECT_FALSE(brk->isAdSequenceActive);
  EXPECT_TRUE(ads->gameplayAdPending) << "an interstitial was ready: it plays now";
}

TEST_F(BreakScene, LeavingDuringTheCountdownStopsIt) {
  Boot();
  Make();
  brk->adLoadInterval = 2;
  Seconds(2.5);
  ASSERT_TRUE(panel->activeSelf());
  world.Destroy(brk->gameObject());
  // Far longer than the rest of the countdown, so a gate call that outlived the object would be
  // counted.
  Seconds(70);
  EXPECT_EQ(ads->calls().gameplayGate, 0);
}

}  // namespace
}  // namespace tv::test
