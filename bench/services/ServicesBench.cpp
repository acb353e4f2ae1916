// The services group's figures that need the inside of the game:
//   bench_services fetch ADDRESS RUNS   BENCH config_fetch_ms: a fresh sign-in plus one fetch
//                                       against the server at ADDRESS, median of RUNS
//   bench_services city SECONDS         BENCH adaptive_city_level / adaptive_city_fps: the city
//                                       ("Gameplay_City", BENCH_SCENE for another scene) in a
//                                       window, the player's car driving a circle through the
//                                       traffic, paced at 60 fps like the game; the level adaptive
//                                       quality settles on, then the frame rate held over SECONDS
//                                       of real time at that level
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "content/GameComponentTypes.h"
#include "content/Scenes.h"
#include "game/city/Gameplay_Handler.h"
#include "game/services/FC_AdaptiveQuality.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GlRenderer.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServiceSession.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

int Fetch(const std::string& address, int runs) {
  std::vector<double> ms;
  tv::Log log;
  log.SetEcho(false, true);
  for (int i = 0; i < runs; ++i) {
    tv::test::TempDir dir;
    tv::ServicesSettings s;
    s.configServer = address;
    tv::ServiceSession session(s, dir.path, log);
    auto start = Clock::now();
    std::string error;
    if (!session.SignInAnonymously(error)) {
      std::fprintf(stderr, "bench_services: %s\n", error.c_str());
      return 1;
    }
    tv::ConfigResponse r = tv::RemoteConfigClient(session).FetchConfigs({}, {});
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (r.requestOrigin != tv::ConfigOrigin::Remote) {
      std::fprintf(stderr, "bench_services: the fetch did not reach the server\n");
      return 1;
    }
  }
  std::sort(ms.begin(), ms.end());
  std::printf("BENCH config_fetch_ms %.3f ms\n", ms[ms.size() / 2]);
  return 0;
}

int City(double seconds) {
  tv::test::TempDir dir;
  tv::RealClock clock;
  tv::Engine engine(clock);
  engine.log().SetEcho(false, true);
  tv::Store::Options so;
  auto store = tv::Store::Open(dir.path / "progress.db", engine.log(), so);
  engine.Provide<tv::Store>(store.get());
  tv::DataFolder data{dir.path};
  engine.Provide<tv::DataFolder>(&data);
  tv::AssetFolder assets{TORQUEVILLE_ASSETS_DIR};
  engine.Provide<tv::AssetFolder>(&assets);
  tv::ComponentTypes types;
  tv::content::RegisterGameComponents(types);
  engine.Provide<tv::ComponentTypes>(&types);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_services: no video: %s\n", SDL_GetError());
    return 1;
  }
  tv::WindowDef def;
  def.hidden = std::getenv("BENCH_HIDDEN") != nullptr;
  def.vsync = false;
  std::string error;
  auto renderer = tv::GlRenderer::Open(engine, def, error);
  if (!renderer) {
    std::fprintf(stderr, "bench_services: %s\n", error.c_str());
    return 1;
  }
  tv::Input input;
  engine.Provide<tv::Input>(&input);
  engine.AddSystem(&input);
  tv::UiSystem ui(engine, input, *renderer);
  engine.Provide<tv::UiSystem>(&ui);
  engine.AddSystem(&ui);
  tv::AudioSystem audio(engine, std::make_unique<tv::NullAudioDevice>());
  engine.Provide<tv::AudioSystem>(&audio);
  engine.AddSystem(&audio);
  engine.Provide<tv::Renderer>(renderer.get());
  engine.Provide<tv::Screen>(static_cast<tv::Screen*>(renderer.get()));
  engine.AddSystem(renderer.get());
  tv::PhysicsWorld physics(engine);
  tv::VehicleSettings vehicleSettings;
  engine.Provide<tv::VehicleSettings>(&vehicleSettings);
  tv::content::RegisterScenes(engine);
  const char* scene = std::getenv("BENCH_SCENE") ? std::getenv("BENCH_SCENE") : "Gameplay_City";
  if (!engine.scenes().LoadScene(scene)) {
    std::fprintf(stderr, "bench_services: no scene %s\n", scene);
    return 1;
  }
  engine.scenes().ApplyPendingSwitch();
  engine.Frame();
  // In the city the car drives, as a player's would: the engine started, a wide circle through
  // the streets and their traffic.
  if (tv::Gameplay_Handler* city = tv::Gameplay_Handler::instance.get()) {
    city->StartVehicleEngine();
    input.SetAxisOverride("Throttle", 0.6f);
    input.SetAxisOverride("Steering", 0.15f);
  } else if (std::string(scene) == "Gameplay_City") {
    std::fprintf(stderr, "bench_services: the city did not load (no city controller)\n");
    return 1;
  }

  // The game's own pacing: a frame every 1/60 s at most.
  auto frame = [&] {
    auto start = Clock::now();
    engine.Frame();
    auto left = std::chrono::duration<double>(1.0 / 60) - (Clock::now() - start);
    if (left.count() > 0) std::this_thread::sleep_for(left);
  };
  bool started = false;
  auto begin = Clock::now();
  while (true) {
    frame();
    tv::FC_AdaptiveQuality* aq = tv::FC_AdaptiveQuality::instance.get();
    if (!aq) continue;
    started = started || aq->OK_To_Start_Counting;
    if (started && !aq->OK_To_Start_Counting) break;
    if (Clock::now() - begin > std::chrono::seconds(120)) {
      std::fprintf(stderr, "bench_services: adaptive quality did not settle in 120 s\n");
      return 1;
    }
  }
  int level = renderer->quality().level();
  // How it got there: each window's rate and step, as comments.
  for (const tv::LogLine& line : engine.log().Lines())
    if (line.text.find("FPS") != std::string::npos || line.text.find("uality level") != std::string::npos ||
        line.text.find("Quality Level") != std::string::npos)
      std::printf("# adaptive: %s\n", line.text.c_str());
  auto start = Clock::now();
  int frames = 0;
  while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
    frame();
    ++frames;
  }
  double held = frames / std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("BENCH adaptive_city_level %d level\n", level);
  std::printf("BENCH adaptive_city_fps %.1f fps\n", held);
  engine.RemoveSystem(renderer.get());
  engine.RemoveSystem(&audio);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "fetch" && argc > 3) return Fetch(argv[2], std::atoi(argv[3]));
  if (mode == "city" && argc > 2) return City(std::atof(argv[2]));
  std::fprintf(stderr, "usage: bench_services fetch ADDRESS RUNS | city SECONDS\n");
  return 2;
}
