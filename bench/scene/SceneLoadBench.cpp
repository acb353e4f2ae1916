// Time to build a scene file's objects (read, parse, create, set fields, resolve references),
// the median of N loads into a fresh world each, per file. Prints
//   BENCH scene_load_<file>_ms VALUE ms
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/GameComponentTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"

int main() {
  const char* runs = std::getenv("RUNS");
  int n = runs && *runs ? std::atoi(runs) : 41;
  tv::ComponentTypes types;
  tv::content::RegisterGameComponents(types);
  tv::SceneLoadOptions options;
  options.types = &types;
  options.assetsRoot = TV_ASSETS_DIR;
  const std::pair<const char*, const char*> files[] = {{"ui/boot_splash.json", "boot_splash"},
                                                       {"ui/loading_panel.json", "loading_panel"}};
  for (auto [file, name] : files) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
      tv::ManualClock clock(60);
      tv::Engine engine(clock);
      engine.log().SetEcho(false, false);
      auto t0 = std::chrono::steady_clock::now();
      tv::SceneLoad s = tv::LoadSceneFile(engine.world(), file, nullptr, options);
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
      if (!s) {
        std::fprintf(stderr, "%s\n", s.error.c_str());
        return 1;
      }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("BENCH scene_load_%s_ms %.3f ms\n", name, ms[ms.size() / 2]);
  }
  return 0;
}
