// The real city: "Gameplay_City" from its scene file with traffic, walkers and the player's car
// driving, as in free roam.
//   frame [CARS]   headless: milliseconds of logic and physics per frame (median over the run)
//   render [CARS]  offscreen GL at 1280x720: milliseconds of drawing per frame (median)
// Environment: FRAMES (600), WARMUP (120), QUALITY (the graphics level 0..5, default 5: High;
// adaptive quality is switched off so the level holds).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "content/GameComponentTypes.h"
#include "content/Scenes.h"
#include "game/city/Gameplay_Handler.h"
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

// Forwards to the renderer and times its drawing (Render and the end-of-frame present).
struct TimedRenderer : EngineSystem {
  EngineSystem* inner = nullptr;
  double ms = 0;
  void BeginFrame() override { inner->BeginFrame(); }
  void Render() override {
    auto t = Steady::now();
    inner->Render();
    ms = std::chrono::duration<double, std::milli>(Steady::now() - t).count();
  }
  void EndFrame() override {
    auto t = Steady::now();
    inner->EndFrame();
    ms += std::chrono::duration<double, std::milli>(Steady::now() - t).count();
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const bool render = argc > 1 && !std::strcmp(argv[1], "render");
  const int cars = argc > 2 ? std::atoi(argv[2]) : 30;
  const int frames = Env("FRAMES", 600), warmup = Env("WARMUP", 120);
  auto dir = std::filesystem::temp_directory_path() / ("tv_city_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  ManualClock clock(60);
  Engine engine(clock);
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
  renderer->quality().SetQualityLevel(Env("QUALITY", QualitySettings::kHigh));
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
  engine.Provide<Renderer>(renderer.get());
  engine.Provide<Screen>(static_cast<Screen*>(renderer.get()));
  engine.AddSystem(&timed);
  PhysicsWorld physics(engine);
  VehicleSettings vehicleSettings;
  engine.Provide<VehicleSettings>(&vehicleSettings);
  content::RegisterScenes(engine);
  engine.scenes().LoadScene("Gameplay_City");
  engine.scenes().ApplyPendingSwitch();
  // Measured at the level asked for and the game's 50 Hz physics step: adaptive quality would
  // start the city at its lowest level and, through the controller's device tiers, change the
  // step while the frames are timed.
  if (auto* adaptive = FC_AdaptiveQuality::instance.get()) adaptive->SetEnabled(false);
  renderer->quality().SetQualityLevel(Env("QUALITY", QualitySettings::kHigh));
  if (auto* spawner = engine.world().FindObjectOfType<TrafficSpawner>()) spawner->count = cars;
  engine.StepFrame(1);
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  if (!h) {
    std::fprintf(stderr, "no city controller: the city did not load\n");
    return 1;
  }
  h->StartVehicleEngine();
  input.SetAxisOverride("Throttle", 0.6f);
  input.SetAxisOverride("Steering", 0.15f);  // a wide circle through the streets
  std::vector<double> frameMs, drawMs;
  for (int f = 0; f < warmup + frames; ++f) {
    auto t = Steady::now();
    engine.StepFrame(1);
    double ms = std::chrono::duration<double, std::milli>(Steady::now() - t).count();
    if (f < warmup) continue;
    frameMs.push_back(ms - timed.ms);
    drawMs.push_back(timed.ms);
  }
  int spawned = 0;
  if (auto* spawner = engine.world().FindObjectOfType<TrafficSpawner>()) spawned = spawner->spawned;
  if (render)
    std::printf("BENCH city_render_ms %.3f ms  # cars=%d frames=%d quality=%s logic_ms=%.3f\n", Median(drawMs), spawned,
                frames, std::string(renderer->quality().levelName()).c_str(), Median(frameMs));
  else
    std::printf("BENCH city_frame_ms %.3f ms  # cars=%d frames=%d\n", Median(frameMs), spawned, frames);
  engine.RemoveSystem(&timed);
  engine.RemoveSystem(&audio);
  std::filesystem::remove_all(dir);
  return 0;
}
