// The real city: "Gameplay_City" from its scene file with traffic, walkers and the player's car
// driving, as in free roam.
//   frame [CARS]   headless: milliseconds of logic and physics per frame (median over the run)
//   render [CARS]  offscreen GL at 1280x720: milliseconds of drawing per frame (median), with
//                  cpu_ms, the processor time of all threads per frame (what a frame costs when
//                  the machine has fewer cores or is busy), and what the last frame drew; the
//                  city's adaptive quality is switched off and the level set as it would set it
// Environment: FRAMES (600), WARMUP (120), QUALITY (the graphics level 0..5, default 5: High),
// CHASE=1 (the police chase instead of free roam).
// For profiling, one setting of the level can be overridden: AA (samples), SHADOWS (0/1),
// SOFT (0/1), SHADOW_RES (texels), SCALE (percent), SHADOW_CACHE (0/1: the cached layer of unmoving
// shadow casters), LAYER_COPY (0/1: that layer copied into the shadow map, or read beside it);
// the line then says "quality=<level>+custom".
// SHOT=FILE writes the last frame drawn as PNG, to look at what was measured. EDGE=0 multisamples
// even on a software rasteriser (where antialiasing levels otherwise use the edge pass).
#include <SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "content/GameComponentTypes.h"
#include "content/Scenes.h"
#include "game/city/Gameplay_Handler.h"
#include "game/data/Keys.h"
#include "game/services/FC_AdaptiveQuality.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/store/Store.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

using namespace tv;
using Steady = std::chrono::steady_clock;

namespace {

int Env(const char* k, int d) {
  const char* v = std::getenv(k);
  return v && *v ? std::atoi(v) : d;
}

// Forwards to the renderer and times its drawing (Render and the end-of-frame present). A swap
// into an offscreen surface returns before the software rasteriser is done, where a window's
// would wait: glFinish counts the frame's whole work.
struct TimedRenderer : EngineSystem {
  EngineSystem* inner = nullptr;
  bool finish = false;
  double ms = 0;
  void BeginFrame() override { inner->BeginFrame(); }
  void Render() override {
    auto t = Steady::now();
    inner->Render();
    if (finish) glFinish();
    ms = std::chrono::duration<double, std::milli>(Steady::now() - t).count();
  }
  void EndFrame() override {
    auto t = Steady::now();
    inner->EndFrame();
    ms += std::chrono::duration<double, std::milli>(Steady::now() - t).count();
  }
};

// Processor time of the whole process, all threads (the rasteriser's included), in ms.
double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The value that `fraction` of the samples stay at or under (nearest rank).
double Percentile(std::vector<double> v, double fraction) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t rank = size_t(std::ceil(fraction * double(v.size())));
  return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  const bool render = argc > 1 && !std::strcmp(argv[1], "render");
  const int cars = argc > 2 ? std::atoi(argv[2]) : 30;
  const int frames = Env("FRAMES", 600), warmup = Env("WARMUP", 120);
  auto dir = std::filesystem::temp_directory_path() / ("tv_city_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  ManualClock manualClock(60);
  Engine engine(manualClock);
  engine.log().SetEcho(false, false);
  auto store = Store::Open(dir / "progress.db", engine.log());
  engine.Provide<Store>(store.get());
  DataFolder data{dir};
  engine.Provide<DataFolder>(&data);
  AssetFolder assets{TORQUEVILLE_ASSETS_DIR};
  engine.Provide<AssetFolder>(&assets);
  ComponentTypes types;
  content::RegisterGameComponents(types);
  engine.Provide<ComponentTypes>(&types);

  std::unique_ptr<Renderer> renderer;
  if (render) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "no video: %s\n", SDL_GetError());
      return 1;
    }
    WindowDef def;
    def.hidden = true;
    def.vsync = false;
    std::string error;
    renderer = GlRenderer::Open(engine, def, error);
    if (!renderer) {
      std::fprintf(stderr, "no GL: %s\n", error.c_str());
      return 1;
    }
  } else {
    renderer = std::make_unique<NullRenderer>();
  }
  Input input;
  engine.Provide<Input>(&input);
  engine.AddSystem(&input);
  UiSystem ui(engine, input, *renderer);
  engine.Provide<UiSystem>(&ui);
  engine.AddSystem(&ui);
  AudioSystem audio(engine, std::make_unique<NullAudioDevice>());
  engine.Provide<AudioSystem>(&audio);
  engine.AddSystem(&audio);
  TimedRenderer timed;
  timed.inner = renderer.get();
  timed.finish = render;
  engine.Provide<Renderer>(renderer.get());
  engine.Provide<Screen>(static_cast<Screen*>(renderer.get()));
  engine.AddSystem(&timed);
  PhysicsWorld physics(engine);
  VehicleSettings vehicleSettings;
  engine.Provide<VehicleSettings>(&vehicleSettings);
  content::RegisterScenes(engine);
  // CHASE=1: the police-chase variant, with the pursuers chasing the player's car.
  const bool chase = Env("CHASE", 0) != 0;
  if (chase) keys::Set(*store, keys::PoliceChaseGameplay, 1);
  engine.scenes().LoadScene("Gameplay_City");
  engine.scenes().ApplyPendingSwitch();
  if (auto* spawner = engine.world().FindObjectOfType<TrafficSpawner>()) spawner->count = cars;
  engine.StepFrame(1);
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  if (!h) {
    std::fprintf(stderr, "no city controller: the city did not load\n");
    return 1;
  }
  QualitySettings& quality = renderer->quality();
  bool custom = false;
  {
    // A fixed level: the controller would move it; the city's low- or high-end set-up follows the
    // level as the controller would switch it.
    if (FC_AdaptiveQuality* a = FC_AdaptiveQuality::instance.get()) a->SetEnabled(false);
    quality.SetQualityLevel(Env("QUALITY", QualitySettings::kHigh));
    quality.level() < 2 ? h->ApplyLowEndDeviceSettings() : h->ApplyHighEndDeviceSettings();
    auto override = [&custom](const char* k, auto& setting) {
      if (const char* v = std::getenv(k); v && *v) setting = std::remove_reference_t<decltype(setting)>(std::atoi(v)), custom = true;
    };
    override("AA", quality.antiAliasing);
    override("SHADOWS", quality.shadows);
    override("SOFT", quality.softShadows);
    override("SHADOW_RES", quality.shadowResolution);
    if (render) override("EDGE", static_cast<GlRenderer*>(renderer.get())->edgeSmoothing);
    if (render) override("SHADOW_CACHE", static_cast<GlRenderer*>(renderer.get())->shadowCache);
    if (render) override("LAYER_COPY", static_cast<GlRenderer*>(renderer.get())->shadowLayerCopy);
    if (const char* v = std::getenv("SCALE"); v && *v) quality.SetResolutionScale(std::atoi(v) / 100.0f), custom = true;
  }
  h->StartVehicleEngine();
  if (chase) h->startPoliceChase();
  input.SetAxisOverride("Throttle", 0.6f);
  input.SetAxisOverride("Steering", 0.15f);  // a wide circle through the streets
  std::vector<double> frameMs, drawMs, cpuMs;
  double cpuStart = 0;
  int staticRedraws = 0, staticParts = 0;
  long long copiedTexels = 0;
  for (int f = 0; f < warmup + frames; ++f) {
    if (f == warmup) cpuStart = CpuMs();
    const double cpuBefore = CpuMs();
    auto t = Steady::now();
    engine.StepFrame(1);
    double ms = std::chrono::duration<double, std::milli>(Steady::now() - t).count();
    if (f < warmup) continue;
    cpuMs.push_back(CpuMs() - cpuBefore);
    frameMs.push_back(ms - timed.ms);
    drawMs.push_back(timed.ms);
    if (auto* gl = render ? static_cast<GlRenderer*>(renderer.get()) : nullptr) {
      staticRedraws += gl->lastFrameStats().shadowStaticDraws;
      staticParts += gl->lastFrameStats().shadowStaticParts;
      copiedTexels += gl->lastFrameStats().shadowCopiedTexels;
    }
  }
  const double cpuPerFrame = (CpuMs() - cpuStart) / std::max(frames, 1);
  int spawned = 0;
  if (auto* spawner = engine.world().FindObjectOfType<TrafficSpawner>()) spawned = spawner->spawned;
  if (render) {
    std::printf("BENCH city_render_ms %.3f ms  # cars=%d frames=%d quality=%s%s%s logic_ms=%.3f cpu_ms=%.1f\n", Median(drawMs),
                spawned, frames, std::string(quality.levelName()).c_str(), custom ? "+custom" : "", chase ? " chase" : "",
                Median(frameMs), cpuPerFrame);
    // The hitches a median hides: the slowest frame while driving and the 99th percentile.
    std::printf("BENCH city_render_worst_ms %.3f ms  # cars=%d\n", Percentile(drawMs, 1.0), spawned);
    std::printf("BENCH city_render_p99_ms %.3f ms  # cars=%d\n", Percentile(drawMs, 0.99), spawned);
    // The same in processor time, which a busy machine disturbs far less than wall time.
    std::printf("# cpu_ms per frame: median %.1f, p99 %.1f, worst %.1f\n", Median(cpuMs), Percentile(cpuMs, 0.99),
                Percentile(cpuMs, 1.0));
    auto* gl = static_cast<GlRenderer*>(renderer.get());
    const auto& s = gl->lastFrameStats();
    std::string aa = quality.antiAliasing == 0     ? "none"
                     : gl->edgeSmoothingActive() ? "edge pass"
                                                 : std::to_string(quality.antiAliasing) + "x multisampling";
    std::printf("# last frame: scene %d renderers in %d draws, %lld triangles; shadow %d renderers in %d draws, %lld triangles; "
                "antialiasing %s; shadows %s\n",
                s.scene.renderers, s.scene.draws, s.scene.triangles, s.shadow.renderers, s.shadow.draws, s.shadow.triangles,
                aa.c_str(), quality.shadows ? (std::to_string(quality.shadowResolution) + (quality.softShadows ? " soft" : " hard")).c_str() : "off");
    std::printf("# shadow map: %d of its renderers from the cached layer of unmoving casters (%lld triangles); "
                "that layer drawn anew whole %d times in the timed frames, in parts (strips, patches) %d times; "
                "%lld of its texels copied into the map per frame\n",
                s.shadowStatic.renderers, s.shadowStatic.triangles, staticRedraws, staticParts, copiedTexels / std::max(frames, 1));
  }
  else
    std::printf("BENCH city_frame_ms %.3f ms  # cars=%d frames=%d%s%s\n", Median(frameMs), spawned, frames, chase ? " chase" : "",
                spawned == cars || chase ? "" : (" (asked " + std::to_string(cars) + ": the lanes hold no more)").c_str());
  if (const char* shot = std::getenv("SHOT"); render && shot && *shot && !WritePng(shot, renderer->CaptureFrame()))
    std::fprintf(stderr, "could not write %s\n", shot);
  engine.RemoveSystem(&timed);
  engine.RemoveSystem(&audio);
  std::filesystem::remove_all(dir);
  // A figure from a run that logged an error (a shader that did not compile draws nothing, and
  // fast) is not a figure: say so and fail the group.
  int errors = 0;
  for (const LogLine& line : engine.log().Lines())
    if (line.level == LogLevel::Error && ++errors <= 3) std::fprintf(stderr, "error logged during the run: %s\n", line.text.c_str());
  if (errors) {
    std::printf("# %d errors logged during the run: the figures above do not count\n", errors);
    return 1;
  }
  return 0;
}
