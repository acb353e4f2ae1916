#pragma once
// The ad coordinator's object as the game builds it (format components, native controllers on
// children, the loading overlay), on our ads SDK with quick loads, the desktop plug-ins, a fixed
// screen and the manual clock. Headless: full-screen ads close by themselves after their length.
#include <gtest/gtest.h>

#include <memory>

#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/NativeAdController.h"
#include "game/ads/NativeInterstitialController.h"
#include "game/ads/NativeMrecController.h"
#include "game/ads/SdkBanner.h"
#include "game/ads/SdkInterstitial.h"
#include "game/ads/SdkMrecBanner.h"
#include "game/ads/SdkRewarded.h"
#include "game/ads/TimerAds.h"
#include "game/ads/adLoadingCanvas.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/interop/DesktopPlugins.h"
#include "platform/interop/JavaInterop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace tv::test {

inline ads::AdSettings QuickAdSettings() {
  ads::AdSettings s;
  s.initLatency = 0;
  for (auto& f : s.formats) f.latency = 0.1;
  return s;
}

struct AdsWorld {
  struct Tick final : EngineSystem {
    AdsWorld& f;
    explicit Tick(AdsWorld& f) : f(f) {}
    void BeginFrame() override { f.sdk->Tick(f.clock.Now()); }
  };

  ManualClock clock{60};
  std::unique_ptr<ads::MobileAds> sdk;  // outlives the engine, as in the app
  std::unique_ptr<interop::JavaRuntime> java;
  std::unique_ptr<interop::AnrWatchdog> watchdog;
  Engine engine{clock};
  World& world = engine.world();
  FixedScreen screen;
  std::unique_ptr<ads::HouseAdScreen> adScreen;
  Tick tick{*this};
  AdsManager* ads = nullptr;
  GameObject* overlay = nullptr;

  // Builds the objects; `configure` adjusts the coordinator's scene values before it is created.
  void Build(ads::AdSettings settings = QuickAdSettings(), const std::function<void(AdsManager&)>& configure = {}) {
    engine.log().SetEcho(false, false);
    sdk = std::make_unique<ads::MobileAds>(std::move(settings), engine.log(), engine.mainThread());
    adScreen = std::make_unique<ads::HouseAdScreen>(world, screen);
    sdk->SetScreen(adScreen.get());
    sdk->SetAutoClose(true);
    java = std::make_unique<interop::JavaRuntime>(engine);
    watchdog = std::make_unique<interop::AnrWatchdog>(engine);
    interop::RegisterDesktopPlugins(*java, *sdk, *watchdog);
    engine.Provide<ads::MobileAds>(sdk.get());
    engine.Provide<interop::JavaRuntime>(java.get());
    engine.Provide<Screen>(&screen);
    engine.AddSystem(&tick);
    World::Batch batch(world);
    overlay = world.CreateObject("adLoadingBG");
    world.CreateObject("Message", overlay->transform())->AddComponent<Text>();
    overlay->AddComponent<adLoadingCanvas>();
    overlay->SetActive(false);
    GameObject* o = world.CreateObject("AdsManager");
    o->AddComponent<TimerAds>();
    o->AddComponent<SdkInterstitial>();
    o->AddComponent<SdkBanner>();
    o->AddComponent<SdkMrecBanner>();
    o->AddComponent<SdkRewarded>();
    o->AddComponent<AppOpenAdManager>();
    world.CreateObject("NativeAd", o->transform())->AddComponent<NativeAdController>();
    world.CreateObject("NativeMrec", o->transform())->AddComponent<NativeMrecController>();
    world.CreateObject("NativeInterstitial", o->transform())->AddComponent<NativeInterstitialController>();
    ads = o->AddComponent<AdsManager>();
    for (auto* id : {&ads->APPOpenID, &ads->BannerID, &ads->InterstitialID, &ads->MrecBannerID, &ads->NativeBannerID,
                     &ads->NativeInterstitialID, &ads->NativeMrecID, &ads->RewardedID})
      *id = " unit ";
    ads->adLoadingBG = overlay;
    if (configure) configure(*ads);
  }
  // Builds and runs until the SDK has initialised and the full-screen formats have loaded.
  void Boot(ads::AdSettings settings = QuickAdSettings(), const std::function<void(AdsManager&)>& configure = {}) {
    Build(std::move(settings), configure);
    Seconds(0.5);
  }
  ~AdsWorld() {
    engine.RemoveSystem(&tick);
    if (watchdog) watchdog->Stop();
    if (sdk) sdk->SetScreen(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.StepFrame(1);
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  // Runs frames until `done` or `limit` seconds; the seconds it took.
  double Until(const std::function<bool()>& done, double limit = 200) {
    int frames = 0;
    while (!done() && frames < limit * 60) {
      engine.StepFrame(1);
      ++frames;
    }
    return frames / 60.0;
  }
  bool FullScreenUp() const { return sdk->fullScreenShowing(); }
  SdkInterstitial& inter() { return *ads->sdkInterstitial; }
  NativeInterstitialController& nativeInter() { return *ads->nativeInterstitialController; }
};

// A test with one such world; tables of cases make more with AdsWorld.
struct AdsFixture : ::testing::Test, AdsWorld {};

}  // namespace tv::test
