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
  // The object only serves as a constructor argument, so a call to any of its methods throws.
  JavaValue Call(const std::string& method, const JavaArgs&) override {
    throw JavaException("java.lang.NoSuchMethodError: Activity." + method);
  }
};

// What every native plug-in shares: its receiving object, the SDK and the runtime.
class NativePlugin : public JavaInstance {
 public:
  NativePlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args, const char* cls)
      : rt_(rt), sdk_(sdk), object_(Arg<std::string>(args, 1, cls)), placement_(sdk.NewPlacementId()) {
    // Argument 0, the activity, is fetched but not kept; argument 1 names the object that receives
    // the messages.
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
    // The lambda holds copies of the id, rectangle and creative and no pointer to the plug-in,
    // which may be gone by the time it runs. The screen is looked up inside because it may be null
    // then.
    sdk.ExecuteInUpdate([&sdk, id, f, r, c, visible] {
      if (sdk.screen()) sdk.screen()->PlaceBanner(id, f, r, c, visible);
    });
  }
  void Remove() {
    MobileAds& sdk = sdk_;
    int id = placement_;
    sdk.ExecuteInUpdate([&sdk, id] { if (sdk.screen()) sdk.screen()->RemoveBanner(id); });
  }

  // A background load: `loaded` or `failed` is reported to the object when the SDK answers, then
  // `onLoaded` runs (SDK thread). An answer for a request that a later one superseded is dropped.
  void Preload(AdFormat f, const std::string& id, const char* loaded, const char* failed,
               std::function<void()> onLoaded = {}) {
    // Each load takes a new number and its answer must still match it. If load 1 is followed by
    // load 2 before it answers, answer 1 finds the counter at 2 and is dropped, whether it
    // succeeded or failed.
    int gen = ++load_->generation;
    load_->loaded = false;
    std::weak_ptr<LoadState> state = load_;
    // Copied to locals so that the [=] lambdas below do not capture this; the answer may come
    // after the plug-in is destroyed.
    JavaRuntime* rt = &rt_;
    std::string object = object_;
    sdk_.AnswerLoad(
        f, id,
        [=] {
          auto s = state.lock();
          // A failed lock means the plug-in is gone, so nobody is told.
          if (!s || gen != s->generation) return;
          s->loaded = true;
          rt->SendMessage(object, loaded, "preloaded");
          if (onLoaded) onLoaded();
        },
        [=](const ads::AdError& e) {
          auto s = state.lock();
          if (s && gen == s->generation) rt->SendMessage(object, failed, e.message);
        });
  }
  // Drops a finished load and also cancels a pending one: raising the generation makes its answer
  // look superseded.
  void Forget() {
    ++load_->generation;
    load_->loaded = false;
  }
  bool loaded() const { return load_->loaded; }

  JavaRuntime& rt_;
  MobileAds& sdk_;
  std::string object_;
  int placement_;

 private:
  // Kept apart from the plug-in and owned by it alone, so the load callbacks can hold a weak_ptr
  // and notice when the plug-in has been destroyed.
  struct LoadState {
    int generation = 0;
    bool loaded = false;
  };
  std::shared_ptr<LoadState> load_ = std::make_shared<LoadState>();
};

// Has to be owned by a shared_ptr, as the registered factory does with make_shared, because Call
// uses shared_from_this.
class NativeAdPlugin final : public NativePlugin, public std::enable_shared_from_this<NativeAdPlugin> {
 public:
  NativeAdPlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args) : NativePlugin(rt, sdk, args, kNativeAdPlugin) {}

  JavaValue Call(const std::string& m, const JavaArgs& a) override {
    if (m == "loadAndShowNativeAd") {
      std::string id = Arg<std::string>(a, 0, "loadAndShowNativeAd");
      PixelRect r{Arg<int>(a, 1, "loadAndShowNativeAd"), Arg<int>(a, 2, "loadAndShowNativeAd"),
                  Arg<int>(a, 3, "loadAndShowNativeAd"), Arg<int>(a, 4, "loadAndShowNativeAd")};
      Arg<bool>(a, 5, "loadAndShowNativeAd");
      std::weak_ptr<NativeAdPlugin> self = shared_from_this();
      // The ad is placed as soon as the load succeeds, with no separate show call. The rectangle
      // is stored only then, so a failed load leaves the previous one as it was.
      Preload(AdFormat::Native, id, "OnNativeAdLoaded", "OnNativeAdFailed", [self, r] {
        auto p = self.lock();
        if (!p) return;
        p->rect_ = r;
        p->Place(AdFormat::Native, r, p->visible_);
        p->Report("OnNativeAdImpression", "impression");
      });
      return {};
    }
    if (m == "setAdVisibility") {
      visible_ = Arg<bool>(a, 0, "setAdVisibility");
      // With a width of 0 the call only stores the flag, and the next successful load uses it when
      // it places the ad.
      if (rect_.w > 0) Place(AdFormat::Native, rect_, visible_);
      return {};
    }
    if (m == "hideNativeAd") {
      // Forget comes first so that a load still under way cannot put the ad back after it has been
      // hidden.
      Forget();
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

// Loading and showing are separate calls here: a show needs a finished load and uses it up. The
// end of the ad is reported as hidden or closed, depending on whether hideInterstitialAd caused
// it.
class NativeInterstitialAdPlugin final : public NativePlugin, public std::enable_shared_from_this<NativeInterstitialAdPlugin> {
 public:
  NativeInterstitialAdPlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args)
      : NativePlugin(rt, sdk, args, kNativeInterstitialAdPlugin) {}

  JavaValue Call(const std::string& m, const JavaArgs& a) override {
    if (m == "loadInterstitialAdInBackground") {
      std::string id = Arg<std::string>(a, 0, "loadInterstitialAdInBackground");
      Preload(AdFormat::NativeInterstitial, id, "OnInterstitialNativeLoaded", "OnInterstitialNativeFailed");
      return {};
    }
    if (m == "showPreloadedInterstitialAd") {
      if (!loaded()) {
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
        // The flag is read and cleared together, so the next ad starts as not hidden and reports
        // closed when it ends by itself.
        bool hidden = p->hiding_;
        p->hiding_ = false;
        p->Report(hidden ? "OnInterstitialNativeHide" : "OnInterstitialNativeClosed", hidden ? "hidden" : "closed");
      };
      // A refused show returns before Forget, so the preloaded ad is kept and can be shown later
      // without another load.
      if (!sdk_.PresentFullScreen(std::move(show))) {
        Report("OnInterstitialNativeFailed", "another full-screen ad is on screen");
        return {};
      }
      // The preload is spent: a second show fails until loadInterstitialAdInBackground has
      // succeeded again.
      Forget();
      Report("OnInterstitialNativeShow", "shown");
      Report("OnInterstitialNativeImpression", "impression");
      return {};
    }
    if (m == "hideInterstitialAd") {
      Forget();
      // The flag is set only when this format is on screen; otherwise it would linger and mark the
      // next ad as hidden.
      if (sdk_.shownFormat() == AdFormat::NativeInterstitial) {
        // Set before FinishShownAd so that the finished callback sees it even if it runs inside
        // that call.
        hiding_ = true;
        sdk_.FinishShownAd(false);
      }
      return {};
    }
    throw JavaException("java.lang.NoSuchMethodError: NativeInterstitialAdPlugin." + m);
  }

 private:
  bool hiding_ = false;
};

class NativeMrecAdPlugin final : public NativePlugin, public std::enable_shared_from_this<NativeMrecAdPlugin> {
 public:
  NativeMrecAdPlugin(JavaRuntime& rt, MobileAds& sdk, const JavaArgs& args) : NativePlugin(rt, sdk, args, kNativeMrecAdPlugin) {}

  JavaValue Call(const std::string& m, const JavaArgs& a) override {
    if (m == "loadMrecAdInBackground") {
      std::string id = Arg<std::string>(a, 0, "loadMrecAdInBackground");
      Preload(AdFormat::NativeMrec, id, "OnMrecAdLoaded", "OnMrecAdFailed");
      return {};
    }
    if (m == "showPreloadedMrecAd") {
      PixelRect r{Arg<int>(a, 0, "showPreloadedMrecAd"), Arg<int>(a, 1, "showPreloadedMrecAd"),
                  Arg<int>(a, 2, "showPreloadedMrecAd"), Arg<int>(a, 3, "showPreloadedMrecAd")};
      if (!loaded()) {
        Report("OnMrecAdFailed", "nothing is preloaded");
        return {};
      }
      // Unlike the interstitial, showing does not use up the load, so the ad can be shown again
      // with another rectangle until it is hidden or a new load starts.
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
      Forget();
      rect_ = {};
      Remove();
      // Reported on each hide call, even if nothing had been shown.
      Report("OnMrecAdHide", "hidden");
      return {};
    }
    throw JavaException("java.lang.NoSuchMethodError: NativeMrecAdPlugin." + m);
  }

 private:
  bool visible_ = true;
  PixelRect rect_;
};

}  // namespace

void AnrWatchdog::Start() {
  // Does nothing before created_ is set, or while a thread exists: assigning to a joinable
  // std::thread would end the program.
  if (!created_ || thread_.joinable()) return;
  stop_ = false;
  thread_ = std::thread([this] {
    uint64_t last = beats_.load();
    auto lastChange = std::chrono::steady_clock::now();
    bool reported = false;
    std::unique_lock lock(mutex_);
    while (!stop_) {
      // Waiting releases the mutex, which lets Stop set the flag. An early wake-up does no harm,
      // since the loop goes by elapsed time and not by a count of waits.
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
    // Changing the flag under the mutex means the thread cannot miss it between testing stop_ and
    // starting to wait.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Joined after the lock is released, because the thread needs the mutex to leave its wait.
  // Without a running thread there is nothing to join.
  if (thread_.joinable()) thread_.join();
}

// The factories and static calls keep references to the runtime, the SDK and the watchdog, so all
// three must live as long as the runtime can still call them.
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
