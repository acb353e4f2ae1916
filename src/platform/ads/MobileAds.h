#pragma once
// The mobile ads SDK: house ads of our own. It initialises with a per-adapter status, loads
// interstitial, rewarded and app-open ads and banner views with the fill, latency and failures of
// its settings, and raises every ad event on its own event thread. Game code reaches the main
// thread only through the main-thread executor (ExecuteInUpdate), whose work runs in the next
// frame's queue phase, never inside a walk of the frame hooks.
//
// The SDK's clock is the engine's clock: Tick(now), once per frame on the main thread, hands the
// events that are due to the event thread and waits until it has raised them, so a run with the
// manual clock is repeatable. Full-screen ads close when the player closes them; without a window
// (autoClose) they close by themselves after their length, a rewarded one counted as watched.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdScreen.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"

namespace tv {
class Log;
class MainThreadQueue;
}  // namespace tv

namespace tv::ads {

struct AdapterStatus {
  enum class State { NotReady, Ready };
  State InitializationState = State::NotReady;
  std::string Description;
  int Latency = 0;  // ms
};

struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
  const std::map<std::string, AdapterStatus>& getAdapterStatusMap() const { return adapters; }
};

// Raised (on the event thread) when the app goes to the background or comes back.
class AppStateNotifier {
 public:
  int Subscribe(std::function<void(AppState)> fn);
  void Unsubscribe(int id);
  size_t subscriberCount() const;

 private:
  friend class MobileAds;
  void Raise(AppState s);
  mutable std::mutex mutex_;
  std::vector<std::pair<int, std::function<void(AppState)>>> subscribers_;
  int nextId_ = 1;
};

class MobileAds {
 public:
  MobileAds(AdSettings settings, Log& log, MainThreadQueue& mainThread);
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // --- What the game calls (main thread) ---
  // Where ad events are raised: false (what the game asks for) on the event thread.
  void SetRaiseAdEventsOnMainThread(bool on) { raiseOnMainThread_ = on; }
  // Throws std::runtime_error when ads are off (settings missing or damaged, or switched off).
  void Initialize(std::function<void(const InitializationStatus&)> done);
  bool initialized() const { return initialized_; }
  AppStateNotifier& appStateNotifier() { return appState_; }
  // Work for the main thread: runs in the next frame's queue phase, in the order posted.
  void ExecuteInUpdate(std::function<void()> fn);
  // The ad inspector: a log of every format's settings; `closed` with an error before initialisation.
  void OpenAdInspector(std::function<void(std::optional<AdError>)> closed);
  // The sample ad unit ids test mode requests with.
  static std::string SampleUnitId(AdFormat format);

  // --- The platform and the app (main thread) ---
  void Tick(double now);
  double now() const { return now_; }
  void SetScreen(AdScreen* screen) { screen_ = screen; }
  AdScreen* screen() const { return screen_; }
  void SetAutoClose(bool on) { autoClose_ = on; }
  bool autoClose() const { return autoClose_; }
  // The window lost or got the focus: the app goes to the background or comes back.
  void NotifyAppState(AppState s);
  // Settings a script or the player changes at run time.
  AdSettings& settings() { return settings_; }
  const AdSettings& settings() const { return settings_; }
  Log& log() { return log_; }

  // --- The SDK's own machinery (main thread) ---
  // Raises `fn` on the event thread at the first tick at or after now + delay.
  void Schedule(double delay, std::function<void()> fn);
  // Raises an ad event: on the event thread, or posted to the main thread when asked for.
  void RaiseEvent(std::function<void()> fn);
  // A load answer after the format's latency: `ok` when it fills, else `failed` with its error.
  void AnswerLoad(AdFormat format, const std::string& unitId, std::function<void()> ok,
                  std::function<void(const AdError&)> failed);
  const Creative& NextCreative();
  const Creative& NextBanner();
  const Creative& NextRectangle();
  int NewPlacementId() { return nextPlacement_++; }

  // Full-screen presentation: one at a time. `finished(watched)` runs on the main thread when it
  // closes. False when another ad is on screen.
  struct FullScreenShow {
    AdFormat format = AdFormat::Interstitial;
    double length = 3;
    bool rewarded = false;
    std::function<void(bool watched)> finished;
  };
  bool PresentFullScreen(FullScreenShow show);
  bool fullScreenShowing() const { return shown_.has_value(); }
  std::optional<AdFormat> shownFormat() const;
  // Closes the ad on screen now: watched (to its end) or not. Nothing when no ad is up.
  void FinishShownAd(bool watched);

  // Test and benchmark aid: true once every event handed over has been raised.
  bool eventThreadIdle() const;

 private:
  struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  void EventThreadMain();
  void RunOnEventThread(std::vector<std::function<void()>> batch);
  void ClosePressed();

  AdSettings settings_;
  Log& log_;
  MainThreadQueue& mainThread_;
  AdScreen* screen_ = nullptr;
  bool autoClose_ = false;
  bool raiseOnMainThread_ = true;
  bool initialized_ = false;
  double now_ = 0;
  uint64_t seq_ = 0;
  std::vector<Timer> timers_;  // main thread only
  size_t creative_ = 0, banner_ = 0, rectangle_ = 0;
  int nextPlacement_ = 1;
  AppStateNotifier appState_;

  struct Shown {
    FullScreenShow show;
    double start;
  };
  std::optional<Shown> shown_;

  // The event thread: runs batches handed over by Tick; Tick waits for each batch.
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<std::function<void()>> work_;
  bool busy_ = false;
  bool stop_ = false;
};

}  // namespace tv::ads
