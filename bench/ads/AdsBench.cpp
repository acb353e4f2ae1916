// Ad gates and SDK callbacks on the real coordinator and SDK, on a manual clock.
//   ad_gate_us               a gameplay gate that finds nothing to show (no interstitial filled):
//                            what the button press costs on the main thread, median of runs
//   sdk_callback_latency_us  an ad event raised on the SDK's thread until the component's work
//                            runs on the main thread (posted through the executor, run in the
//                            same frame's queue phase), median and 99th percentile
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/ads/SdkInterstitial.h"
#include "game/ads/TimerAds.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Tick final : tv::EngineSystem {
  tv::ads::MobileAds& sdk;
  tv::Clock& clock;
  Tick(tv::ads::MobileAds& s, tv::Clock& c) : sdk(s), clock(c) {}
  void BeginFrame() override { sdk.Tick(clock.Now()); }
};

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * (v.size() - 1) + 0.5))];
}

}  // namespace

int main() {
  tv::ManualClock clock(60);
  tv::ads::AdSettings settings;
  settings.initLatency = 0;
  settings.format(tv::ads::AdFormat::Interstitial).fill = false;
  std::unique_ptr<tv::ads::MobileAds> sdk;
  tv::Engine engine(clock);
  engine.log().SetEcho(false, false);
  sdk = std::make_unique<tv::ads::MobileAds>(settings, engine.log(), engine.mainThread());
  engine.Provide<tv::ads::MobileAds>(sdk.get());
  Tick tick(*sdk, clock);
  engine.AddSystem(&tick);
  tv::AdsManager* ads;
  {
    tv::World::Batch batch(engine.world());
    tv::GameObject* o = engine.world().CreateObject("AdsManager");
    o->AddComponent<tv::TimerAds>();
    o->AddComponent<tv::SdkInterstitial>();
    ads = o->AddComponent<tv::AdsManager>();
    ads->InterstitialID = "unit";
    ads->adLoadingBG = engine.world().CreateObject("adLoadingBG");
  }
  for (int i = 0; i < 30; ++i) engine.StepFrame(1);
  if (!ads->adsLoaded) {
    std::fprintf(stderr, "the SDK did not initialise\n");
    return 1;
  }

  // The gate: nothing ready, so the continuation runs at once.
  int runs = 0;
  std::vector<double> gate;
  for (int rep = 0; rep < 21; ++rep) {
    const int n = 20000;
    auto t0 = Clock::now();
    for (int i = 0; i < n; ++i) ads->ExecuteAfterGamePlayAdOrImmediately([&runs] { ++runs; });
    gate.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / n);
  }
  if (runs != 21 * 20000) {
    std::fprintf(stderr, "the gate did not run its continuations (%d)\n", runs);
    return 1;
  }

  // SDK thread to component.
  std::vector<double> latency;
  for (int i = 0; i < 2000; ++i) {
    Clock::time_point raised{}, ran{};
    sdk->Schedule(0, [&] {
      raised = Clock::now();
      sdk->ExecuteInUpdate([&] { ran = Clock::now(); });
    });
    engine.StepFrame(1);
    if (ran == Clock::time_point{}) {
      std::fprintf(stderr, "a callback did not reach the main thread in its frame\n");
      return 1;
    }
    latency.push_back(std::chrono::duration<double, std::micro>(ran - raised).count());
  }
  std::printf("BENCH ad_gate_us %.3f us\n", Percentile(gate, 0.5));
  std::printf("BENCH sdk_callback_latency_us %.2f us\n", Percentile(latency, 0.5));
  std::printf("BENCH sdk_callback_latency_p99_us %.2f us\n", Percentile(latency, 0.99));
  engine.RemoveSystem(&tick);
  return 0;
}
