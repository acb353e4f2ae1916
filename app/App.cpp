#include "App.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <thread>

#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/AppDataFolder.h"
#include "platform/io/AssetFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/script/ScriptDriver.h"
#include "platform/store/Store.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

namespace {

std::atomic<bool> g_stopSignal{false};
extern "C" void OnStopSignal(int) { g_stopSignal = true; }

struct Options {
  bool headless = false;
  bool fast = false;
  bool verbose = false;
  std::string script;
  double quitAfter = -1;
  std::string dataDir;
  std::string scene;
  std::string assets = TORQUEVILLE_ASSETS_DIR;
};

}  // namespace

int RunApp(int argc, char** argv, std::ostream& out, std::ostream& err) {
  Options opt;
  CLI::App cli{"Torqueville: a car-driving game.\nWith no display it runs headless."};
  cli.add_flag("--headless", opt.headless, "Run without a window (also the default when no display exists)");
  cli.add_option("--script", opt.script, "Play a script of commands (clicks, calls, waits, checks) and quit when it ends")
      ->check(CLI::ExistingFile);
  cli.add_flag("--fast", opt.fast, "Manual clock: every frame advances exactly 1/60 s, as fast as the machine runs");
  cli.add_option("--quit-after", opt.quitAfter, "Quit after this many seconds of game time")->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", opt.dataDir,
                 "Folder for the player's progress and save files (default: $XDG_DATA_HOME/torqueville, "
                 "else ~/.local/share/torqueville)");
  cli.add_option("--scene", opt.scene, "Start in this scene instead of the boot splash (developer shortcut)");
  cli.add_option("--assets", opt.assets, "Folder of the game's content (default: the assets/ folder of the source tree)");
  cli.add_flag("--verbose", opt.verbose, "Print every log line, not only warnings and errors");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    out << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << e.what() << "\n\n" << cli.help();
    return 2;
  }

  auto folder = ResolveAppDataFolder(opt.dataDir.empty() ? std::nullopt : std::optional<std::string>(opt.dataDir));
  if (!folder) {
    err << "torqueville: " << folder.Error() << "\n";
    return 1;
  }

  RealClock realClock;
  ManualClock manualClock(60);
  Clock& clock = opt.fast ? static_cast<Clock&>(manualClock) : realClock;
  Engine engine(clock);
  engine.log().SetEcho(opt.verbose, true);

  auto store = Store::Open(folder.Value() / "progress.db", engine.log());
  engine.Provide<Store>(store.get());
  AssetFolder assets{opt.assets};
  engine.Provide<AssetFolder>(&assets);
  Input input;
  engine.Provide<Input>(&input);
  engine.AddSystem(&input);
  PhysicsWorld physics(engine);  // provides itself and steps inside every fixed step
  VehicleSettings vehicleSettings;
  engine.Provide<VehicleSettings>(&vehicleSettings);

  content::RegisterScenes(engine);
  std::string first = opt.scene.empty() ? content::kFirstScene : opt.scene;
  if (!engine.scenes().LoadScene(first)) {
    err << "torqueville: no scene named '" << first << "'\n";
    return 2;
  }
  engine.scenes().ApplyPendingSwitch();  // the first scene is there before the first frame

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  auto runFrame = [&] {
    if (opt.fast) {
      engine.StepFrame(1);
    } else {
      double start = clock.Now();
      engine.Frame();
      // Headless runs pace themselves at the target frame rate (60 by default).
      int fps = engine.targetFrameRate > 0 ? engine.targetFrameRate : 60;
      double left = 1.0 / fps - (clock.Now() - start);
      if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    if (g_stopSignal) engine.Quit(0);
    if (opt.quitAfter >= 0 && engine.time().unscaledTime() + 1e-9 >= opt.quitAfter) engine.Quit(0);
  };

  int status = 0;
  if (!opt.script.empty()) {
    ScriptDriver driver(engine, runFrame, out, err);
    if (!driver.LoadFile(opt.script)) return 1;
    status = driver.Run();
  } else {
    while (!engine.quitRequested()) runFrame();
    status = engine.exitCode();
  }
  store->Save();
  return status;
}

}  // namespace tv
