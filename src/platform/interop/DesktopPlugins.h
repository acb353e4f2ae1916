#pragma once
// The app's Android plug-ins, written for the desktop and registered under their Java names:
// the native ad bridge (banner, interstitial and rectangle classes of com.ads.adbridge) showing
// native house ads through the ads SDK, the ANR monitor (ProcessExecuter: a watchdog thread that
// warns when the main loop stops beating), and the player class that hands out the activity.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Engine.h"

namespace tv::ads {
class MobileAds;
}

namespace tv::interop {

class JavaRuntime;

inline constexpr const char* kNativeAdPlugin = "com.ads.adbridge.NativeAdPlugin";
inline constexpr const char* kNativeInterstitialAdPlugin = "com.ads.adbridge.NativeInterstitialAdPlugin";
inline constexpr const char* kNativeMrecAdPlugin = "com.ads.adbridge.NativeMrecAdPlugin";
inline constexpr const char* kAnrPlugin = "ProcessExecuter";

// The ANR monitor's watchdog: the main loop beats once a frame (BeginFrame); a gap longer than
// `limitSeconds` of wall time is reported once as a warning.
class AnrWatchdog final : public EngineSystem {
 public:
  AnrWatchdog(Engine& engine, double limitSeconds = 5) : engine_(engine), limit_(limitSeconds) {}
  ~AnrWatchdog() override { Stop(); }
  void Create() { created_ = true; }
  void Start();
  void Stop();
  bool running() const { return thread_.joinable(); }
  void BeginFrame() override { beats_.fetch_add(1, std::memory_order_relaxed); }

 private:
  Engine& engine_;
  double limit_;
  bool created_ = false;
  std::atomic<uint64_t> beats_{0};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
};

// Registers every plug-in class. `sdk` serves the native ads; `watchdog` is ProcessExecuter's.
void RegisterDesktopPlugins(JavaRuntime& rt, ads::MobileAds& sdk, AnrWatchdog& watchdog);

}  // namespace tv::interop
