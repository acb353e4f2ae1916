// Our ads SDK: its settings file (bad input switches ads off), its event thread and main-thread
// executor, full-screen presentation; and the Java interop's reports to scene objects.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/ads/AdSettings.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/GameObject.h"
#include "platform/interop/DesktopPlugins.h"
#include "platform/interop/JavaInterop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// A file that cannot be read as an object switches ads off; a wrong-typed member keeps its
// default. Either way, one warning.
TEST(AdSettingsTest, AMissingOrDamagedFileSwitchesAdsOffWithOneWarning) {
  test::TempDir dir;
  // A null text stands for a file that does not exist; why is a piece of the warning expected for
  // that case.
  const struct {
    const char* text;
    bool enabled;
    const char* why;
  } cases[] = {
      {nullptr, false, "cannot read"},
      {"{\"formats\": ", false, "is not a JSON object"},
      {"[1, 2]", false, "is not a JSON object: it holds an array"},
      {R"({"formats": {"banner": {"latency": "slow"}}})", true, "member \"latency\" is a string, expected a number"},
  };
  for (auto& [text, enabled, why] : cases) {
    SCOPED_TRACE(text ? text : "missing");
    // Each case has its own log, so the count of one warning below belongs to that case alone.
    Log log;
    log.SetEcho(false, false);
    auto file = dir.path / "sdk.json";
    // Clears what the case before wrote, so that a null text would really mean no file.
    std::filesystem::remove(file);
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Load reads it.
    if (text) std::ofstream(file) << text;
    ads::AdSettings s = ads::AdSettings::Load(file, log);
    EXPECT_EQ(s.enabled, enabled);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(why)) << log.Lines().front().text;
    if (!enabled) {
      EXPECT_TRUE(log.Contains("ads are off this run"));
      MainThreadQueue queue;
      ads::MobileAds sdk(s, log, queue);
      // Constructing the SDK with ads switched off is allowed; it is Initialize that throws.
      EXPECT_THROW(sdk.Initialize({}), std::runtime_error);
    } else {
      // Compared with a default-built AdSettings instead of a fixed number, so the test still
      // holds when the default latency changes.
      EXPECT_EQ(s.format(ads::AdFormat::Banner).latency, ads::AdSettings{}.format(ads::AdFormat::Banner).latency);
    }
  }
  Log log;
  // A valid file that names only some members, plus one unknown format. The unknown one costs a
  // warning, but the members around it are still read, and Interstitial, which is not mentioned,
  // keeps its default fill.
  std::ofstream(dir.path / "sdk.json") << R"({"formats": {"rewarded": {"fill": false, "latency": 2.5}, "video": {}},
    "lengths": {"rewarded": 7}})";
  ads::AdSettings s = ads::AdSettings::Load(dir.path / "sdk.json", log);
  EXPECT_TRUE(s.enabled);
  EXPECT_FALSE(s.format(ads::AdFormat::Rewarded).fill);
  EXPECT_EQ(s.format(ads::AdFormat::Rewarded).latency, 2.5);
  EXPECT_TRUE(s.format(ads::AdFormat::Interstitial).fill);
  EXPECT_EQ(s.rewardedLength, 7);
  EXPECT_TRUE(log.Contains("unknown format 'video'"));
}

TEST(MobileAdsTest, EventsAreRaisedOnTheSdkThreadAndReachTheGameThroughTheExecutor) {
  test::TestEngine t;
  ads::AdSettings settings;
  settings.format(ads::AdFormat::Interstitial).latency = 0.5;
  ads::MobileAds sdk(settings, t.engine.log(), t.engine.mainThread());
  // With this off, callbacks run on the SDK's own thread, and the game has to move its work to the
  // main thread itself through ExecuteInUpdate.
  sdk.SetRaiseAdEventsOnMainThread(false);
  // A default-built thread id matches no running thread, so loadedOn and ranOn double as "not
  // called yet" marks.
  std::thread::id main = std::this_thread::get_id(), loadedOn, ranOn;
  std::vector<std::string> order;
  std::shared_ptr<ads::InterstitialAd> ad;
  ads::InterstitialAd::Load(sdk, "unit", {}, [&](std::shared_ptr<ads::InterstitialAd> a, std::optional<ads::AdError> e) {
    loadedOn = std::this_thread::get_id();
    // A failed ASSERT leaves only this callback, not the test; the check on ad further down
    // catches that case.
    ASSERT_FALSE(e);
    // The ad is captured by value, so the queued job keeps it alive after the load callback has
    // returned.
    sdk.ExecuteInUpdate([&, a] {
      ranOn = std::this_thread::get_id();
      order.push_back("stored");
      ad = a;
    });
    sdk.ExecuteInUpdate([&] { order.push_back("guard"); });
  });
  // Tick takes the time on the SDK's clock, not a step length. The load was asked for at 0 with a
  // latency of 0.5, so 0.4 is too early and 0.5 delivers it.
  sdk.Tick(0.4);
  EXPECT_EQ(loadedOn, std::thread::id());
  sdk.Tick(0.5);
  // Reading loadedOn straight after Tick relies on Tick not returning before the SDK thread has
  // run the callback.
  EXPECT_NE(loadedOn, main);
  EXPECT_FALSE(ad) << "nothing reaches the game before the queue is drained";
  // Runs both queued jobs on the calling thread in the order they were queued, so code in "guard"
  // can count on the ad being stored.
  t.engine.mainThread().Drain();
  EXPECT_EQ(ranOn, main);
  EXPECT_EQ(order, (std::vector<std::string>{"stored", "guard"}));
  ASSERT_TRUE(ad && ad->CanShowAd());

  // Shown: once; without a window it closes itself after its length.
  sdk.SetAutoClose(true);
  int closed = 0, failed = 0;
  ad->OnAdFullScreenContentClosed = [&] { ++closed; };
  ad->OnAdFullScreenContentFailed = [&](const ads::AdError&) { ++failed; };
  // Shown at 0.5 on the SDK's clock; with the default length it is still up at 3.4 and gone at
  // 3.5, so it lasts 3 s.
  ad->Show();
  EXPECT_TRUE(sdk.fullScreenShowing());
  // The second Show has to end in the failed callback, which is counted after the next Tick, and
  // must not disturb the ad already showing.
  ad->Show();
  sdk.Tick(1);
  EXPECT_EQ(failed, 1) << "an ad is shown at most once";
  sdk.Tick(3.4);
  EXPECT_TRUE(sdk.fullScreenShowing());
  sdk.Tick(3.5);
  EXPECT_FALSE(sdk.fullScreenShowing());
  // One more tick gives the closed event its chance to arrive before it is counted, and would also
  // show up a second one.
  sdk.Tick(3.6);
  EXPECT_EQ(closed, 1);
}

TEST(MobileAdsTest, InTheWindowTheCloseButtonGrantsARewardOnlyOnceTheCountdownHasRunOut) {
  test::TestEngine t;
  FixedScreen screen;
  ads::HouseAdScreen adScreen(t.world, screen);
  ads::MobileAds sdk(ads::AdSettings{}, t.engine.log(), t.engine.mainThread());
  // With a screen set, the ad is drawn as objects in the world, which is how the test can find its
  // countdown and close button by name.
  sdk.SetScreen(&adScreen);
  sdk.SetRaiseAdEventsOnMainThread(false);
  struct Case {
    // Seconds between showing the ad and pressing close. The countdown lasts 5 s: at 2 s it reads
    // 3 s left, and at 5.1 s it has run out.
    double closeAt;
    bool earned;
  };
  double now = 0;
  for (const Case& c : {Case{2, false}, Case{5.1, true}}) {
    SCOPED_TRACE(testing::Message() << "closed at " << c.closeAt << " s");
    std::shared_ptr<ads::RewardedAd> ad;
    ads::RewardedAd::Load(sdk, "unit", {}, [&](std::shared_ptr<ads::RewardedAd> a, std::optional<ads::AdError>) { ad = a; });
    // The clock is carried on from case to case, so the SDK never sees time run backwards. One
    // second is enough for the default load latency.
    sdk.Tick(now += 1);
    ASSERT_TRUE(ad);
    bool earned = false, closed = false;
    ad->OnAdFullScreenContentClosed = [&] { closed = true; };
    ad->Show([&](ads::Reward) { earned = true; });
    double shownAt = now;
    sdk.Tick(now = shownAt + c.closeAt);
    // The countdown text is read only after a frame has run, so that the UI can catch up with the
    // SDK's clock.
    t.Frames(1);
    GameObject* countdown = t.world.Find("HouseAdCountdown");
    ASSERT_TRUE(countdown && countdown->activeInHierarchy());
    EXPECT_EQ(countdown->GetComponent<Text>()->text, c.earned ? "Reward earned: close the ad" : "Reward in 3 s");
    t.world.Find("HouseAdCloseBtn")->GetComponent<Button>()->Press();
    EXPECT_FALSE(sdk.fullScreenShowing());
    // Pressing close takes the ad down at once, but its callbacks are checked only after another
    // Tick. That also gives a wrongly granted reward the time to show itself.
    sdk.Tick(now += 0.1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(earned, c.earned);
    t.Frames(1);
  }
  // The SDK was given a plain pointer to adScreen, so it is cleared while that object still
  // exists.
  sdk.SetScreen(nullptr);
}

TEST(JavaInteropTest, BadReportsAndBadCallsAreWarningsAndNothingElse) {
  test::TestEngine t;
  ads::MobileAds sdk(ads::AdSettings{}, t.engine.log(), t.engine.mainThread());
  interop::JavaRuntime rt(t.engine);
  interop::AnrWatchdog watchdog(t.engine);
  interop::RegisterDesktopPlugins(rt, sdk, watchdog);

  struct Receiver : Component {
    std::vector<std::string> got;
    void OnLoaded(const std::string& m) { got.push_back(m); }
    // Exists only as a target whose text argument cannot be turned into an int.
    void TakesAnInt(int) {}
    // SendMessage finds methods by the names registered here, not by their C++ names.
    void RegisterOperations() override {
      Op("OnLoaded", &Receiver::OnLoaded);
      Op("TakesAnInt", &Receiver::TakesAnInt);
    }
  };
  auto* r = t.world.CreateObject("NativeAdManager")->AddComponent<Receiver>();
  // One good report and three bad ones: an empty object name, an unknown object and an argument
  // that is no number. These three make up the warnings counted below.
  rt.SendMessage("NativeAdManager", "OnLoaded", "hello");
  rt.SendMessage("", "OnLoaded", "nobody");
  rt.SendMessage("NoSuchObject", "OnLoaded", "nobody");
  rt.SendMessage("NativeAdManager", "TakesAnInt", "not a number");
  EXPECT_TRUE(r->got.empty()) << "reports arrive in the frame's queue phase";
  t.Frames(1);
  EXPECT_EQ(r->got, (std::vector<std::string>{"hello"}));
  EXPECT_TRUE(t.engine.log().Contains("is for an object named '', and there is none"));
  EXPECT_TRUE(t.engine.log().Contains("is for an object named 'NoSuchObject', and there is none"));
  size_t warnings = 0;
  // The comparison adds 1 for a warning and 0 for any other level.
  for (auto& l : t.engine.log().Lines()) warnings += l.level == LogLevel::Warning;
  EXPECT_EQ(warnings, 3u);

  // Plug-in classes by name; an unknown class or method, or a malformed argument, throws.
  EXPECT_THROW(interop::AndroidJavaObject(rt, "com.ads.adbridge.NoSuchPlugin"), interop::JavaException);
  interop::AndroidJavaClass player(rt, interop::kPlayerClass);
  interop::AndroidJavaObject plugin(rt, interop::kNativeMrecAdPlugin, player.GetStatic("currentActivity"), std::string("NativeMrecAdManager"));
  // The third argument is text where the plug-in expects a number.
  EXPECT_THROW(plugin.Call("showPreloadedMrecAd", 1, 2, std::string("wide"), 4), interop::JavaException);
  EXPECT_THROW(plugin.Call("fly"), interop::JavaException);
  // Here the first argument is a number, where the plug-in created above was given the activity.
  EXPECT_THROW(interop::AndroidJavaObject(rt, interop::kNativeAdPlugin, 5, std::string("x")), interop::JavaException);
}

}  // namespace
}  // namespace tv
