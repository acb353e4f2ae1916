// What the systems' per-frame collection costs for objects that have nothing to do: 10,000
// objects, each with an audio source (not playing), a mesh renderer and a UI image, all in a
// city block that is switched off (its root inactive, as the city's zone culling does). The
// renderer, the UI layout and the audio system read their registries, so these objects cost
// nothing; the same collection done by walking every object (as before the registries) is
// printed beside it.
#include <benchmark/benchmark.h>

#include "common/CollectTimes.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLayout.h"

namespace {

constexpr int kObjects = 10000;

struct Scene {
  tv::ManualClock clock{60};
  tv::Engine engine{clock};
  tv::AudioSystem audio{engine, std::make_unique<tv::NullAudioDevice>()};
  std::shared_ptr<tv::AudioClip> clip = tv::AudioClip::Tone("hum", 110, 0.5f);

  Scene() {
    engine.log().SetEcho(false, false);
    engine.Provide<tv::AudioSystem>(&audio);
    engine.AddSystem(&audio);
    tv::World& w = engine.world();
    w.CreateObject("Camera")->AddComponent<tv::Camera>();
    w.CreateObject("Sun")->AddComponent<tv::Light>();
    tv::GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<tv::Canvas>();
    tv::GameObject* block = w.CreateObject("Block");
    tv::GameObject* signs = w.CreateObject("Signs", canvas->transform());
    for (int i = 0; i < kObjects; ++i) {
      tv::GameObject* o = w.CreateObject("Prop", block->transform());
      o->AddComponent<tv::AudioSource>()->clip = clip;
      o->AddComponent<tv::MeshRenderer>();
      w.CreateObject("Sign", signs->transform())->AddComponent<tv::Image>();
    }
    block->SetActive(false);
    signs->SetActive(false);
    engine.StepFrame(1);
  }
  ~Scene() { engine.RemoveSystem(&audio); }

  template <class T>
  static size_t Count(tv::World& w) {
    size_t n = 0;
    for (T* c : w.Registered<T>()) n += c != nullptr;
    return n;
  }
  // What the systems gather each frame.
  size_t Collect() {
    tv::World& w = engine.world();
    size_t n = Count<tv::Camera>(w) + Count<tv::Light>(w) + Count<tv::MeshRenderer>(w);
    n += tv::LayoutUi(w, {1280, 720}).size();
    audio.EndFrame();
    return n;
  }
  size_t CollectByWalking() {
    tv::World& w = engine.world();
    size_t n = w.FindObjectsOfType<tv::Camera>().size() + w.FindObjectsOfType<tv::Light>().size() +
               w.FindObjectsOfType<tv::MeshRenderer>().size() + w.FindObjectsOfType<tv::Canvas>().size() +
               w.FindObjectsOfType<tv::AudioSource>().size();
    return n;
  }
};

void Registries(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.Collect());
}
void Walking(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.CollectByWalking());
}
BENCHMARK(Registries)->Unit(benchmark::kNanosecond);
BENCHMARK(Walking)->Unit(benchmark::kNanosecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CollectTimes report;
  benchmark::RunSpecifiedBenchmarks(&report);
  benchmark::Shutdown();
  if (!report.ns.count("Registries") || !report.ns.count("Walking")) {
    std::fprintf(stderr, "bench_frame_scan: a benchmark did not run\n");
    return 1;
  }
  // Per object: three objects' worth of components (prop and sign) per index.
  std::printf("BENCH frame_scan_ns_per_object %.4f ns\n", report.ns["Registries"] / (2.0 * kObjects));
  std::printf("BENCH frame_walk_ns_per_object %.4f ns\n", report.ns["Walking"] / (2.0 * kObjects));
  return 0;
}
