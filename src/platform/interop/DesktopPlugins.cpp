#include "platform/interop/DesktopPlugins.h"

#include <chrono>
#include <fmt/format.h>

#include "platform/ads/MobileAds.h"
#include "platform/interop/JavaInterop.h"

namespace tv::interop {

namespace {

using ads::AdFormat;
using ads::MobileAds;
using ads::PixelRect;

// The host activity handed to the plug-ins' constructors.
class Activity final : public JavaInstance {
 public:
  JavaValue Call(const std::string& method, const JavaArgs&) override {
    throw JavaException("java.lang.NoSuchMethodError: Activity." + method);
  }
};

// What every native plug-in shares: its receiving object, the SDK and the runtime.
class NativePlugin : public JavaInstance {
 public:
  NativePlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args, const char* cls)
      : rt_(rt), sdk_(sdk), object_(Arg<std::string>(args, 1, cls)), placement_(sdk.NewPlacementId()) {
    Arg<std::shared_ptr<JavaInstance>>(args, 0, cls);
  }
  ~NativePlugin() override {
    if (sdk_.screen()) sdk_.screen()->RemoveBanner(placement_);
  }

 protected:
  void Report(const char* handler, const std::string& text) { rt_.SendMessage(object_, handler, text); }
  // Screen work happens on the main thread.
  void Place(AdFormat f, PixelRect r, bool visible) {
    MobileAds& sdk = sdk_;
    int id = placement_;
    const ads::Creative& c = f == AdFormat::NativeMrec ? sdk.NextRectangle() : sdk.NextBanner();
    sdk.ExecuteInUpdate([&sdk, id, f, r, c, visible] {
      if (sdk.screen()) sdk.screen()->PlaceBanner(id, f, r, c, visible);
    });
  }
  void Remove() {
    MobileAds& sdk = sdk_;
    int id = placement_;
    sdk.ExecuteInUpdate([&sdk, id] { if (sdk.screen()) sdk.screen()->RemoveBanner(id); });
  }

  JavaRuntime& rt_;
  MobileAds& sdk_;
  std::string object_;
  int placement_;
  // Answers for a request that was superseded are dropped.
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

class NativeAdPlugin final : public NativePlugin, public std::enable_shared_from_this<NativeAdPlugin> {
 public:
  NativeAdPlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args) : NativePlugin(rt, sdk, args, kNativeAdPlugin) {}

  JavaValue Call(const std::string& m, const JavaArgs& a) override {
    if (m == "loadAndShowNativeAd") {
      std::string id = Arg<std::string>(a, 0, "loadAndShowNativeAd");
      PixelRect r{Arg<int>(a, 1, "loadAndShowNativeAd"), Arg<int>(a, 2, "loadAndShowNativeAd"),
                  Arg<int>(a, 3, "loadAndShowNativeAd"), Arg<int>(a, 4, "loadAndShowNativeAd")};
      Arg<bool>(a, 5, "loadAndShowNativeAd");
      int gen = ++*generation_;
      std::weak_ptr<NativeAdPlugin> self = shared_from_this();
      sdk_.AnswerLoad(
          AdFormat::Native, id,
          [self, gen, r] {
            auto p = self.lock();
            if (!p || gen != *p->generation_) return;
            p->rect_ = r;
            p->Place(AdFormat::Native, r, p->visible_);
            p->Report("OnNativeAdLoaded", "native banner placed");
            p->Report("OnNativeAdImpression", "impression");
          },
          [self, gen](const ads::AdError& e) {
            auto p = self.lock();
            if (p && gen == *p->generation_) p->Report("OnNativeAdFailed", e.message);
          });
      return {};
    }
    if (m == "setAdVisibility") {
      visible_ = Arg<bool>(a, 0, "setAdVisibility");
      if (rect_.w > 0) Place(AdFormat::Native, rect_, visible_);
      return {};
    }
    if (m == "hideNativeAd") {
      ++*generation_;
      rect_ = {};
      Remove();
      return {};
    }
    throw JavaException("java.lang.NoSuchMethodError: NativeAdPlugin." + m);
  }

 private:
  PixelRect rect_;
  bool visible_ = true;
};

class NativeInterstitialAdPlugin final : public NativePlugin, public std::enable_shared_from_this<NativeInterstitialAdPlugin> {
 public:
  NativeInterstitialAdPlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args)
      : NativePlugin(rt, sdk, args, kNativeInterstitialAdPlugin) {}

  JavaValue Call(const std::string& m, const JavaArgs& a) override {
    if (m == "loadInterstitialAdInBackground") {
      std::string id = Arg<std::string>(a, 0, "loadInterstitialAdInBackground");
      int gen = ++*generation_;
      loaded_ = false;
      std::weak_ptr<NativeInterstitialAdPlugin> self = shared_from_this();
      sdk_.AnswerLoad(
          AdFormat::NativeInterstitial, id,
          [self, gen] {
            auto p = self.lock();
            if (!p || gen != *p->generation_) return;
            p->loaded_ = true;
            p->Report("OnInterstitialNativeLoaded", "preloaded");
          },
          [self, gen](const ads::AdError& e) {
            auto p = self.lock();
            if (p && gen == *p->generation_) p->Report("OnInterstitialNativeFailed", e.message);
          });
      return {};
    }
    if (m == "showPreloadedInterstitialAd") {
      if (!loaded_) {
        Report("OnInterstitialNativeFailed", "nothing is preloaded");
        return {};
      }
      MobileAds::FullScreenShow show;
      show.format = AdFormat::NativeInterstitial;
      show.length = sdk_.settings().interstitialLength;
      std::weak_ptr<NativeInterstitialAdPlugin> self = shared_from_this();
      show.finished = [self](bool) {
        auto p = self.lock();
        if (!p) return;
        bool hidden = p->hiding_;
        p->hiding_ = false;
        p->Report(hidden ? "OnInterstitialNativeHide" : "OnInterstitialNativeClosed", hidden ? "hidden" : "closed");
      };
      if (!sdk_.PresentFullScreen(std::move(show))) {
        Report("OnInterstitialNativeFailed", "another full-screen ad is on screen");
        return {};
      }
      loaded_ = false;
      Report("OnInterstitialNativeShow", "shown");
      Report("OnInterstitialNativeImpression", "impression");
      return {};
    }
    if (m == "hideInterstitialAd") {
      loaded_ = false;
      if (sdk_.shownFormat() == AdFormat::NativeInterstitial) {
        hiding_ = true;
        sdk_.FinishShownAd(false);
      }
      return {};
    }
    throw JavaException("java.lang.NoSuchMethodError: NativeInterstitialAdPlugin." + m);
  }

 private:
  bool loaded_ = false;
  bool hiding_ = false;
};

class NativeMrecAdPlugin final : public NativePlugin, public std::enable_shared_from_this<NativeMrecAdPlugin> {
 public:
  NativeMrecAdPlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args) : NativePlugin(rt, sdk, args, kNativeMrecAdPlugin) {}

  JavaValue Call(const std::string& m, const JavaArgs& a) override {
    if (m == "loadMrecAdInBackground") {
      std::string id = Arg<std::string>(a, 0, "loadMrecAdInBackground");
      int gen = ++*generation_;
      loaded_ = false;
      std::weak_ptr<NativeMrecAdPlugin> self = shared_from_this();
      sdk_.AnswerLoad(
          AdFormat::NativeMrec, id,
          [self, gen] {
            auto p = self.lock();
            if (!p || gen != *p->generation_) return;
            p->loaded_ = true;
            p->Report("OnMrecAdLoaded", "preloaded");
          },
          [self, gen](const ads::AdError& e) {
            auto p = self.lock();
            if (p && gen == *p->generation_) p->Report("OnMrecAdFailed", e.message);
          });
      return {};
    }
    if (m == "showPreloadedMrecAd") {
      PixelRect r{Arg<int>(a, 0, "showPreloadedMrecAd"), Arg<int>(a, 1, "showPreloadedMrecAd"),
                  Arg<int>(a, 2, "showPreloadedMrecAd"), Arg<int>(a, 3, "showPreloadedMrecAd")};
      if (!loaded_) {
        Report("OnMrecAdFailed", "nothing is preloaded");
        return {};
      }
      rect_ = r;
      Place(AdFormat::NativeMrec, r, visible_);
      Report("OnMrecAdImpression", "impression");
      return {};
    }
    if (m == "setAdVisibility") {
      visible_ = Arg<bool>(a, 0, "setAdVisibility");
      if (rect_.w > 0) Place(AdFormat::NativeMrec, rect_, visible_);
      return {};
    }
    if (m == "hideMrecAd") {
      ++*generation_;
      loaded_ = false;
      rect_ = {};
      Remove();
      Report("OnMrecAdHide", "hidden");
      return {};
    }
    throw JavaException("java.lang.NoSuchMethodError: NativeMrecAdPlugin." + m);
  }

 private:
  bool loaded_ = false;
  bool visible_ = true;
  PixelRect rect_;
};

}  // namespace

void AnrWatchdog::Start() {
  if (!created_ || thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] {
    uint64_t last = beats_.load();
    auto lastChange = std::chrono::steady_clock::now();
    bool reported = false;
    std::unique_lock lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::milliseconds(250));
      uint64_t now = beats_.load();
      auto t = std::chrono::steady_clock::now();
      if (now != last) {
        last = now;
        lastChange = t;
        reported = false;
      } else if (!reported && std::chrono::duration<double>(t - lastChange).count() > limit_) {
        engine_.log().Warningf("ANR monitor: the main thread has not answered for {:.0f} s", limit_);
        reported = true;
      }
    }
  });
}

void AnrWatchdog::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RegisterDesktopPlugins(JavaRuntime& rt, MobileAds& sdk, AnrWatchdog& watchdog) {
  rt.RegisterStaticField(kPlayerClass, "currentActivity", JavaValue(std::shared_ptr<JavaInstance>(std::make_shared<Activity>())));
  rt.RegisterClass(kNativeAdPlugin, [&rt, &sdk](const JavaArgs& a) { return std::make_shared<NativeAdPlugin>(rt, sdk, a); });
  rt.RegisterClass(kNativeInterstitialAdPlugin,
                   [&rt, &sdk](const JavaArgs& a) { return std::make_shared<NativeInterstitialAdPlugin>(rt, sdk, a); });
  rt.RegisterClass(kNativeMrecAdPlugin, [&rt, &sdk](const JavaArgs& a) { return std::make_shared<NativeMrecAdPlugin>(rt, sdk, a); });
  rt.RegisterStatic(kAnrPlugin, "create", [&watchdog](const JavaArgs&) { watchdog.Create(); return JavaValue{}; });
  rt.RegisterStatic(kAnrPlugin, "start", [&watchdog](const JavaArgs&) { watchdog.Start(); return JavaValue{}; });
}

}  // namespace tv::interop
