// The audio system's frame with many idle sources: 10,000 objects each carrying an enabled audio
// source with a clip, none playing, on the silent output. Prints ns per object per frame (the
// registry means an idle source costs nothing), and the same frame with eight sounds playing,
// which on the silent output includes mixing a frame's worth of them (a sound card mixes on its
// own thread instead).
#include <benchmark/benchmark.h>

#include "common/CollectTimes.h"

#include <cstdio>
#include <map>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

namespace {

constexpr int kObjects = 10000;

struct Scene {
  tv::ManualClock clock{60};
  tv::Engine engine{clock};
  tv::AudioSystem audio{engine, std::make_unique<tv::NullAudioDevice>()};
  std::shared_ptr<tv::AudioClip> clip = tv::AudioClip::Tone("hum", 110, 1.0f);

  Scene(int objects, int playing) {
    engine.log().SetEcho(false, false);
    engine.Provide<tv::AudioSystem>(&audio);
    engine.AddSystem(&audio);
    for (int i = 0; i < objects; ++i) {
      auto* s = engine.world().CreateObject("Speaker")->AddComponent<tv::AudioSource>();
      s->clip = clip;
      s->loop = true;
      if (i < playing) s->Play();
    }
    engine.StepFrame(1);
  }
  ~Scene() { engine.RemoveSystem(&audio); }
};

void AudioFrame(benchmark::State& state) {
  Scene scene(int(state.range(0)), int(state.range(1)));
  if (scene.audio.registeredSources() != size_t(state.range(0))) state.SkipWithError("sources did not register");
  for (auto _ : state) scene.audio.EndFrame();
}
BENCHMARK(AudioFrame)->Args({kObjects, 0})->Args({kObjects, 8})->Unit(benchmark::kNanosecond);


}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::CollectTimes report;
  benchmark::RunSpecifiedBenchmarks(&report);
  benchmark::Shutdown();
  const std::string idle = "AudioFrame/" + std::to_string(kObjects) + "/0", busy = "AudioFrame/" + std::to_string(kObjects) + "/8";
  if (!report.ns.count(idle) || !report.ns.count(busy)) {
    std::fprintf(stderr, "bench_audio_frame: a benchmark did not run\n");
    return 1;
  }
  std::printf("BENCH audio_scan_ns_per_object %.4f ns\n", report.ns[idle] / kObjects);
  std::printf("BENCH audio_frame_ns_8_playing %.1f ns\n", report.ns[busy]);
  return 0;
}
