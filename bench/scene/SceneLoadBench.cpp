// Time to build a scene file's objects (read, parse, create, set fields, resolve references),
// the median of N loads into a fresh world each, per file (the main menu: all its files). Prints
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
  struct Group {
    const char* name;
    std::vector<const char*> files;  // loaded in order into one world, under one canvas
  };
  // The main menu: the scene's roots, then its top bar, garage and every panel under the
  // canvas, in the order its builder loads them (without the items it adds per level, day and
  // avatar, and without the cars of the showroom), then the showroom.
  const Group groups[] = {
      {"boot_splash", {"ui/boot_splash.json"}},
      {"loading_panel", {"ui/loading_panel.json"}},
      {"main_menu",
       {"scenes/main_menu_scene.json", "ui/main_menu.json", "ui/garage.json", "ui/profile.json", "ui/start_panel.json",
        "ui/level_selection.json", "ui/level_lists.json", "ui/settings.json", "ui/exit_prompt.json",
        "ui/daily_rewards.json", "ui/rate_us.json", "ui/menu_fades.json", "ui/loading_panel.json",
        "scenes/garage_showroom.json"}},
  };
  for (const Group& g : groups) {
    const char* name = g.name;
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
      tv::ManualClock clock(60);
      tv::Engine engine(clock);
      engine.log().SetEcho(false, false);
      auto t0 = std::chrono::steady_clock::now();
      tv::Transform* canvas = nullptr;  // screens after the first file go under its canvas, if it has one
      for (const char* file : g.files) {
        tv::SceneLoad s = tv::LoadSceneFile(engine.world(), file, canvas, options);
        if (!s) {
          std::fprintf(stderr, "%s\n", s.error.c_str());
          return 1;
        }
        if (!canvas)
          if (tv::GameObject* c = s.scene.Find("Canvas")) canvas = c->transform();
      }
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("BENCH scene_load_%s_ms %.3f ms\n", name, ms[ms.size() / 2]);
  }
  return 0;
}
