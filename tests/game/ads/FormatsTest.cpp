// The format components: the interstitial's retry ladder and capping, the app-open retry, the
// banner's overlap protection, and the placement arithmetic of the native formats.
#include "AdsFixture.h"

#include "platform/ads/BannerView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace tv::test {
namespace {

using Formats = AdsFixture;

TEST_F(Formats, InterstitialLoadFailuresRetryOnALadderThatASuccessResets) {
  ads::AdSettings s = QuickAdSettings();
  // With fill off each load ends in a failure, and the test switches fill on and off again further
  // down to move between failing and succeeding.
  s.format(ads::AdFormat::Interstitial) = {false, 0, "No fill."};
  Build(s);
  const char* kFailed = "Failed To Load: interstitial";
  // The moments of the failures, in whole frames.
  auto failures = [&](size_t n) {
    std::vector<double> at;
    // The count starts from the lines already logged, so only failures after the call are
    // recorded.
    size_t seen = engine.log().Count(kFailed);
    // The cap of 24000 frames ends the wait if the retries stop. The ladder below adds up to 190
    // s, about 11400 frames at 60 a second.
    for (int frame = 0; at.size() < n && frame < 60 * 400; ++frame) {
      engine.StepFrame(1);
      size_t now = engine.log().Count(kFailed);
      // One moment is recorded per frame, however many failures that frame logs, so the gaps below
      // are between frames with a failure.
      if (now > seen) at.push_back(clock.Now());
      seen = now;
    }
    return at;
  };
  std::vector<double> at = failures(8);
  ASSERT_EQ(at.size(), 8u);
  // Eight failures leave seven gaps. The delay doubles from 2 s up to 64 s after the sixth failure
  // and stays there after the seventh.
  const double ladder[] = {2, 4, 8, 16, 32, 64, 64};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(at[i + 1] - at[i], ladder[i], 0.05) << "retry " << i + 1;
  // The counter goes on past the point where the delay stops growing.
  EXPECT_EQ(inter().retryAttempt, 8);

  // No load is requested here, so the ad that becomes ready comes from the retry already pending
  // after the eighth failure.
  sdk->settings().format(ads::AdFormat::Interstitial).fill = true;
  Until([&] { return inter().IsReady(); });
  EXPECT_EQ(inter().retryAttempt, 0);
  sdk->settings().format(ads::AdFormat::Interstitial).fill = false;
  // This request's own failure has to be logged after failures() takes its starting count.
  // Otherwise at[0] would be the first retry and the gap would read 4 instead of 2.
  inter().RequestInterstitial();
  at = failures(2);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], 2, 0.05) << "after a success the ladder starts again";
}

TEST_F(Formats, AUsedInterstitialReloadsAfterTheCappingDelayAndNeverTwice) {
  struct Case {
    int capping;
    double notYet, loaded;  // seconds after the close
  };
  for (const Case& c : {Case{0, -1, 0.4}, Case{10, 9.5, 10.4}}) {
    SCOPED_TRACE(testing::Message() << "capping " << c.capping);
    // Each case has a world of its own, so neither a log line nor a loaded ad from one capping can
    // satisfy the checks of the next.
    AdsWorld f;
    f.Boot(QuickAdSettings(), [&](AdsManager& m) { m.interstitialADFrequnecyCappingValue = c.capping; });
    f.ads->ExecuteAfterGamePlayAdOrImmediately({});
    // The delays are counted from the frame in which the pending flag clears. With capping 10 the
    // ad is still missing at 9.5 s, and 0.9 s later, at 10.4 s, it is there. The -1 of the first
    // case skips the early check.
    f.Until([&] { return !f.ads->gameplayAdPending; });
    EXPECT_TRUE(f.engine.log().Contains("interstitialADFrequnecyCappingValue_" + std::to_string(c.capping)));
    if (c.notYet > 0) {
      f.Seconds(c.notYet);
      EXPECT_FALSE(f.inter().IsReady());
      f.Seconds(c.loaded - c.notYet);
    } else {
      f.Seconds(c.loaded);
    }
    EXPECT_TRUE(f.inter().IsReady());
  }
  // Closed while a load retry is pending: the continuation runs, no second reload is scheduled.
  Boot();
  ads->ExecuteAfterGamePlayAdOrImmediately({});
  Seconds(1.1);
  ASSERT_TRUE(FullScreenUp());
  // This plants the pending retry by hand, 50 s ahead, while the ad is still up, so the close
  // finds it waiting.
  inter().Invoke("RequestInterstitial", 50);
  int runs = 0;
  ads->OnAdFinished.Subscribe([&] { ++runs; });
  Until([&] { return !FullScreenUp(); });
  // The extra frames give a second finish report time to arrive, so the count below means exactly
  // one.
  Frames(3);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(engine.log().Contains("interstitialADFrequnecyCappingValue_10"));
  // Twenty seconds is past the 10 s capping used above but well short of the pending 50 s, so an
  // ad that is ready now could only come from a second reload.
  Seconds(20);
  EXPECT_FALSE(inter().IsReady()) << "only the pending retry, at 50 s, reloads";
}

TEST_F(Formats, AnAppOpenLoadFailureRetriesNinetySecondsLaterWithTheReason) {
  ads::AdSettings s = QuickAdSettings();
  s.format(ads::AdFormat::AppOpen) = {false, 0, "Network busy."};
  Boot(s);
  const char* kLine = "Failed to load the ad. (reason: Network busy.)";
  // Boot alone has already made the first attempt. The checks at 89 s and 90.2 s then bracket the
  // retry.
  EXPECT_EQ(engine.log().Count(kLine), 1u);
  Seconds(89);
  EXPECT_EQ(engine.log().Count(kLine), 1u);
  Seconds(1.2);
  EXPECT_EQ(engine.log().Count(kLine), 2u);
  EXPECT_FALSE(ads->SdkAPOpen->isShowingAd);
}

TEST_F(Formats, TheBannerReservesFiftyPointsOfTheGameArea) {
  struct Case {
    float dpi, canvasScale;
    SdkBanner::BannerPosition edge;
    float units;
  };
  // The units are 50 * dpi / 160 pixels divided by the canvas scale: at 480 dpi that is 150 px,
  // and at scale 2 it is 75 units.
  const Case cases[] = {
      {480, 2, SdkBanner::BannerPosition::Bottom, 75},  // 150 px
      {0, 1, SdkBanner::BannerPosition::Bottom, 50},    // dpi 0 counts as 160
      {320, 1, SdkBanner::BannerPosition::Top, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "dpi " << c.dpi << ", scale " << c.canvasScale);
    AdsWorld f;
    f.screen.dpi = c.dpi;
    f.Boot();
    GameObject* canvasObject = f.world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->scaleFactor = c.canvasScale;
    auto* safe = f.world.CreateObject("SafeContent", canvasObject->transform())->AddComponent<RectTransform>();
    safe->Stretch();
    SdkBanner& banner = *f.ads->sdkBanner;
    banner.safeContent = safe;
    banner.canvas = canvas;
    banner.bannerPosition = c.edge;
    f.ads->_LoadBannerAd();
    f.Seconds(2.5);
    ASSERT_TRUE(banner.bool_Loaded);
    ASSERT_TRUE(banner._bannerView->visible());
    bool bottom = c.edge == SdkBanner::BannerPosition::Bottom;
    // A bottom banner raises offsetMin.y, while a top banner pushes offsetMax.y below zero, so the
    // sign is turned to compare both with a positive size.
    EXPECT_FLOAT_EQ(bottom ? safe->offsetMin().y : -safe->offsetMax().y, c.units);
    EXPECT_FLOAT_EQ(bottom ? safe->offsetMax().y : safe->offsetMin().y, 0) << "the other edge stays";
    // No native banner loaded: hiding only gives the space back, the banner stays up.
    f.ads->_HideBannerAd();
    EXPECT_TRUE(banner._bannerView->visible());
    EXPECT_FLOAT_EQ(safe->offsetMin().y, 0);
    EXPECT_FLOAT_EQ(safe->offsetMax().y, 0);
  }
}

TEST_F(Formats, ANativeBannerTakesOverFromTheSdkBanner) {
  Boot();
  ads->_LoadBannerAd();
  Seconds(2.5);
  SdkBanner& banner = *ads->sdkBanner;
  ASSERT_TRUE(banner._bannerView->visible());
  ads->_LoadNativeAd();
  Seconds(1);
  EXPECT_TRUE(ads->nativeAdController->_boolNativeadLoaded);
  // The view is hidden and not dropped, which is why ShowAd can be tried on it again below.
  EXPECT_FALSE(banner._bannerView->visible());
  banner.ShowAd();
  EXPECT_FALSE(banner._bannerView->visible()) << "kept hidden while the native banner is loaded";
}

TEST_F(Formats, TheRectangleCornerComesFromTheCoordinator) {
  struct Case {
    int position;
    ads::AdPosition corner;
  };
  // Position 7 ends up at the bottom left, while the native rectangle in the next test sends its
  // odd value 9 to the origin, so the two do not treat odd positions alike.
  for (const Case& c : {Case{0, ads::AdPosition::TopLeft}, Case{3, ads::AdPosition::BottomRight}, Case{7, ads::AdPosition::BottomLeft}}) {
    AdsWorld f;
    f.Boot(QuickAdSettings(), [&](AdsManager& m) { m.positionMREC = AdsManager::MrecAdPosition(c.position); });
    f.ads->sdkBannerMrec->LoadMrecAd();
    EXPECT_EQ(f.ads->sdkBannerMrec->_MrecBannerView->position(), c.corner) << "positionMREC " << c.position;
  }
}

TEST_F(Formats, NativeRectanglePlacement) {
  struct Case {
    float dpi;
    int position, screenW, screenH;
    NativeMrecController::Placement want;
  };
  // With k = dpi / 160 the rectangle is 320k by 250k, 15k from the screen edges. For position 3 at
  // k 2, x is 1080 - 640 - 30 = 410 and y is 2400 - 500 - 30 = 1870.
  const Case cases[] = {
      {320, 3, 1080, 2400, {410, 1870, 640, 500}},  // k 2: 640 x 500, margin 30
      {0, 0, 1080, 2400, {15, 15, 320, 250}},      // dpi 0: k 1
      {160, 1, 1280, 720, {945, 15, 320, 250}},
      {160, 2, 1280, 720, {15, 455, 320, 250}},
      {160, 9, 1280, 720, {0, 0, 320, 250}},  // not a corner: the origin
  };
  for (const Case& c : cases) {
    auto p = NativeMrecController::PlacementFor(c.position, c.dpi, c.screenW, c.screenH);
    EXPECT_EQ((std::array{p.x, p.y, p.w, p.h}), (std::array{c.want.x, c.want.y, c.want.w, c.want.h}))
        << "dpi " << c.dpi << ", position " << c.position;
  }
}

TEST_F(Formats, NativeBannerGeometryKeepsClearOfTheInsets) {
  struct Case {
    float dpi;
    AdsManager::BannerPosition edge;
    AdsManager::NativeBannerGeometry want;
  };
  // The height is 22 * dpi / 160 and y counts down from the top of the screen. At 320 dpi the
  // bottom banner sits at 2400 - 50 - 44 = 2306, and at dpi 0, which counts as 160, at 2400 - 50 -
  // 22 = 2328.
  const Case cases[] = {
      // Top: right below the notch (80 px); bottom: above the 50 px home-bar inset.
      {320, AdsManager::BannerPosition::Top, {0, 80, 1080, 44, true}},
      {320, AdsManager::BannerPosition::Bottom, {0, 2306, 1080, 44, false}},
      {0, AdsManager::BannerPosition::Bottom, {0, 2328, 1080, 22, false}},
  };
  for (const Case& c : cases) {
    AdsWorld f;
    f.screen.size = {1080, 2400};
    f.screen.dpi = c.dpi;
    f.screen.safeArea = {0, 50, 1080, 2270};  // from the bottom-left: 50 below, 80 above
    f.Build(QuickAdSettings(), [&](AdsManager& m) { m.positionPreference = c.edge; });
    auto g = f.ads->NativeGeometry();
    // The flag is turned into an int so that all five values fit in one array and a mismatch
    // prints them together.
    EXPECT_EQ((std::array{g.x, g.y, g.width, g.height, int(g.showAtTop)}),
              (std::array{c.want.x, c.want.y, c.want.width, c.want.height, int(c.want.showAtTop)}))
        << "dpi " << c.dpi;
  }
}

TEST_F(Formats, NativeInterstitialReports) {
  Boot();
  // The first preload has to be done before the reports below, which are sent by calling the
  // controller directly.
  Until([&] { return nativeInter()._boolNativeInterstitialLoaded; }, 5);
  // A close report while nothing was showing starts the cooldown and preloads, but does not end
  // an ad sequence; a paused game is resumed.
  int finished = 0;
  ads->OnAdFinished.Subscribe([&] { ++finished; });
  engine.time().SetTimeScale(0);
  nativeInter().OnInterstitialNativeClosed("closed");
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(ads->isdelayOn);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_TRUE(engine.log().Contains("Native Interstitial: Requested background load... unit"));
  // A failure while it was showing ends the sequence.
  nativeInter().isShowingAd = true;
  nativeInter().OnInterstitialNativeFailed("broken");
  // The close above added nothing, so this one finish belongs to the failure alone.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(nativeInter().isShowingAd);
}

}  // namespace
}  // namespace tv::test
