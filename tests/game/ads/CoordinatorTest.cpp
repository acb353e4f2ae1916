// The ad coordinator's gates on the real SDK: the pending-request drop, the cooldown in whole
// seconds, the format choice, rewarded videos and the app-open ad on app-state changes.
#include "AdsFixture.h"

namespace tv::test {
namespace {

using Coordinator = AdsFixture;

// The first request raises the overlay, then the ad, and keeps its continuation until the ad has
// closed. A request made meanwhile is discarded with its continuation, not queued.
TEST_F(Coordinator, TwoHomePressesDuringOneGameplayAdRunOneContinuationAfterTheClose) {
  Boot();
  ASSERT_TRUE(inter().IsReady());
  int runs = 0;
  ads->ExecuteAfterGamePlayAdOrImmediately([&] { ++runs; });
  EXPECT_TRUE(ads->gameplayAdPending);
  EXPECT_TRUE(overlay->activeSelf());
  Seconds(1.1);
  ASSERT_TRUE(FullScreenUp());
  // Adding 100 tells the outcomes apart at the end: 1 means only the first continuation ran, 100
  // only the second, 101 both.
  ads->ExecuteAfterGamePlayAdOrImmediately([&] { runs += 100; });  // the second press: dropped
  EXPECT_EQ(runs, 0);
  Until([&] { return !FullScreenUp(); });
  Frames(3);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(ads->gameplayAdPending);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_TRUE(ads->isdelayOn);
}

// One gameplay ad is played to its end to start the cooldown, then a second gate is tried after
// the gap. Each case builds its own AdsWorld, because the cooldown and the loaded ads would
// otherwise carry over; the fixture's own world stays unbuilt.
TEST_F(Coordinator, TheCooldownCountsWholeElapsedSeconds) {
  struct Case {
    int timerInter;
    double gap;  // seconds from the end of one gameplay ad to the next gate
    bool adShown;
  };
  // In the first case the seconds part of 1 min 5 s is 5, below the limit of 10, and would wrongly
  // hold the ad back; the whole 65 s is above it.
  const Case cases[] = {
      {10, 65, true},  // 1 min 5 s: whole seconds count, not the seconds within the minute
      {10, 9, false},
      {0, 0.5, true},  // 0: the cooldown clears at the first check
      {70, 65, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "TimerInter " << c.timerInter << ", gap " << c.gap);
    AdsWorld f;
    f.Boot(QuickAdSettings(), [&](AdsManager& m) {
      m.TimerInter = c.timerInter;
      m.interstitialADFrequnecyCappingValue = 0;  // reloaded at once after use
    });
    // This gate only serves to start the cooldown, so it is given an empty continuation.
    f.ads->ExecuteAfterGamePlayAdOrImmediately({});
    f.Until([&] { return !f.ads->gameplayAdPending; });
    ASSERT_TRUE(f.ads->isdelayOn);
    f.Seconds(c.gap);
    // Without a loaded ad the gate would run its continuation at once for that reason, and the
    // cooldown would not be what is tested.
    ASSERT_TRUE(f.inter().IsReady());
    int runs = 0;
    f.ads->ExecuteAfterGamePlayAdOrImmediately([&] { ++runs; });
    // A continuation that has not run yet means the gate held it for an ad; one that ran inside
    // the call means no ad is coming.
    EXPECT_EQ(runs == 0, c.adShown);
    f.Seconds(1.1);
    EXPECT_EQ(f.FullScreenUp(), c.adShown);
  }
}

// The ordinary interstitial gets no fill, so the native one is the only ad the gate could choose,
// and the menu switch alone decides whether it does.
TEST_F(Coordinator, MenuGateWithOnlyANativeInterstitialFollowsTheMenuSwitch) {
  for (bool nativeAtMenu : {false, true}) {
    SCOPED_TRACE(nativeAtMenu ? "native allowed at the menu" : "native not allowed at the menu");
    AdsWorld f;
    ads::AdSettings s = QuickAdSettings();
    s.format(ads::AdFormat::Interstitial).fill = false;
    f.Boot(s, [&](AdsManager& m) { m.WantTOShowInterNativeAdsMenu = nativeAtMenu; });
    f.Until([&] { return f.nativeInter()._boolNativeInterstitialLoaded; }, 5);
    ASSERT_TRUE(f.nativeInter()._boolNativeInterstitialLoaded);
    ASSERT_FALSE(f.inter().IsReady());
    int runs = 0;
    f.ads->ExecuteAfterMainMenuAdOrImmediately([&] { ++runs; });
    EXPECT_EQ(runs, nativeAtMenu ? 0 : 1) << "nothing shown: the continuation runs at once";
    f.Seconds(1.2);
    EXPECT_EQ(f.FullScreenUp(), nativeAtMenu);
    if (nativeAtMenu) {
      EXPECT_EQ(f.sdk->shownFormat(), ads::AdFormat::NativeInterstitial);
    }
    // With the switch off nothing is showing and this returns at once, so both cases end in the
    // same check: the continuation ran exactly once.
    f.Until([&] { return !f.FullScreenUp(); }, 5);
    f.Frames(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f.ads->isdelayOn, nativeAtMenu) << "a closed native interstitial starts the cooldown";
  }
}

// The gates and the rewarded video differ here: each gate still runs its continuation, so play
// goes on, while the video request calls neither of its two actions.
TEST_F(Coordinator, NoSdkOrSdkOffRunsEveryGateAtOnceAndGrantsNoReward) {
  for (bool sdkOff : {true, false}) {
    SCOPED_TRACE(sdkOff ? "SDK switched off" : "SDK not yet initialised");
    AdsWorld f;
    ads::AdSettings s = QuickAdSettings();
    s.enabled = !sdkOff;
    // A start delay of 30 s outlasts the 12 s this test steps, so the SDK is still not initialised
    // at the last check.
    s.initLatency = sdkOff ? 0 : 30;
    f.Build(s);
    f.Seconds(2);
    EXPECT_FALSE(f.ads->adsLoaded);
    int runs = 0, rewards = 0, notAvailable = 0;
    f.ads->ExecuteAfterMainMenuAdOrImmediately([&] { ++runs; });
    f.ads->ExecuteAfterGamePlayAdOrImmediately([&] { ++runs; });
    f.ads->ExecuteAfterGamePlayAdNativeOrImmediately([&] { ++runs; });
    f.ads->_ShowRewardedAd([&] { ++rewards; }, [&] { ++notAvailable; });
    f.Seconds(10);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(rewards + notAvailable, 0) << "before initialisation nothing happens";
    EXPECT_FALSE(f.FullScreenUp());
  }
}

// Both ways of ending the video close it, start the cooldown and load the next one; only the
// reward depends on the watched flag.
TEST_F(Coordinator, TheRewardRunsOnlyWhenTheVideoWasWatchedToItsEnd) {
  struct Case {
    const char* how;
    bool watched;
    int rewards;
  };
  const Case cases[] = {{"watched, then closed", true, 1}, {"closed early", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    AdsWorld f;
    f.Boot();
    ASSERT_TRUE(f.ads->sdkRewarded->adisLoaded);
    int rewards = 0;
    f.ads->_ShowRewardedAd([&] { ++rewards; });
    f.Frames(1);
    ASSERT_EQ(f.sdk->shownFormat(), ads::AdFormat::Rewarded);
    f.Seconds(2);
    f.sdk->FinishShownAd(c.watched);
    f.Frames(3);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_TRUE(f.engine.log().Contains("Rewarded ad full screen content closed."));
    EXPECT_TRUE(f.ads->isdelayOn);
    // Quick settings load an ad in 0.1 s, so 18 frames are enough for the next video.
    f.Seconds(0.3);
    EXPECT_TRUE(f.ads->sdkRewarded->adisLoaded) << "a new video is loaded after each one";
  }
}

TEST_F(Coordinator, ARewardedLoadFailureThenAPressRunsTheNotAvailableActionAndLoadsAgain) {
  ads::AdSettings s = QuickAdSettings();
  s.format(ads::AdFormat::Rewarded).fill = false;
  Boot(s);
  EXPECT_TRUE(engine.log().Contains("Rewarded ad failed to load an ad with error : No fill."));
  // The SDK was given its own copy of the settings, so fill is turned back on through the SDK and
  // not through the local variable.
  sdk->settings().format(ads::AdFormat::Rewarded).fill = true;
  int rewards = 0, notAvailable = 0;
  ads->_ShowRewardedAd([&] { ++rewards; }, [&] { ++notAvailable; });
  // Checked before any frame is stepped: the action runs inside the call, while the new load
  // finishes in the seconds that follow.
  EXPECT_EQ(notAvailable, 1);
  Seconds(6);
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(FullScreenUp());
  EXPECT_TRUE(ads->sdkRewarded->adisLoaded) << "the press asked for a new video";
}

TEST_F(Coordinator, TheAppGoingToTheBackgroundShowsALoadedAppOpenAdComingBackShowsNothing) {
  Boot();
  // This flag is already true after loading, with nothing on screen yet, so use FullScreenUp to
  // ask whether an ad is showing.
  ASSERT_TRUE(ads->SdkAPOpen->isShowingAd) << "loaded";
  // Foreground comes first, while the ad is loaded, so that showing nothing is due to the state
  // and not to a missing ad.
  sdk->NotifyAppState(ads::AppState::Foreground);
  Frames(3);
  EXPECT_FALSE(FullScreenUp());
  sdk->NotifyAppState(ads::AppState::Background);
  Frames(3);
  EXPECT_EQ(sdk->shownFormat(), ads::AdFormat::AppOpen);
  EXPECT_FALSE(overlay->activeSelf()) << "no overlay on this path";
  Until([&] { return !FullScreenUp(); }, 5);
  Frames(3);
  EXPECT_TRUE(engine.log().Contains("App open ad full screen content closed."));
  EXPECT_TRUE(ads->isdelayOn);
}

}  // namespace
}  // namespace tv::test
