#include "App.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "content/Scenes.h"
#include "platform/ads/Consent.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/MobileAds.h"
#include "platform/interop/DesktopPlugins.h"
#include "platform/interop/JavaInterop.h"
#include "platform/script/AdScriptHook.h"
#include "game/stunts/GhostRun.h"
#include "game/stunts/StuntGhost.h"
#include "platform/io/AtomicFile.h"
#include <filesystem>
#include <unistd.h>
#include "content/GameComponentTypes.h"
#include "game/data/Economy.h"
#include "game/shell/Settings_Handler.h"
#include "game/shell/UrlOpener.h"
#include "game/services/QualityReadouts.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/TiltSteering.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/WindowBackend.h"
#include "platform/ui/UiSystem.h"
#include "platform/io/AppDataFolder.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/net/Http.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ServiceSession.h"
#include "platform/services/ServicesSettings.h"
#include "platform/script/ScriptDriver.h"
#include "platform/store/Store.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

namespace {

std::atomic<bool> g_stopSignal{false};
extern "C" void OnStopSignal(int) { g_stopSignal = true; }

// With a window, addresses open in the desktop's browser; headless runs only log them.
struct WindowUrlOpener final : UrlOpener {
  WindowBackend& window;
  explicit WindowUrlOpener(WindowBackend& w) : window(w) {}
  bool Open(std::string_view url) override { return window.OpenUrl(url); }
};

struct Options {
  bool headless = false;
  bool fast = false;
  bool verbose = false;
  std::string script;
  double quitAfter = -1;
  std::string dataDir;
  std::string scene;
  std::string assets = TORQUEVILLE_ASSETS_DIR;
  std::string screenshot;
  bool fullScreen = false;
  std::string services;
  int64_t seed = -1;  // none: a fresh seed each run
  bool gles = false;
  std::string replay;  // a stunt ghost file to play headless
  std::vector<float> safeArea;  // insets L, T, R, B in pixels
  bool showFps = false;
};

// The ads SDK's clock: once a frame, before anything else, its due events are raised.
struct AdsTick final : EngineSystem {
  ads::MobileAds& sdk;
  Clock& clock;
  AdsTick(ads::MobileAds& s, Clock& c) : sdk(s), clock(c) {}
  void BeginFrame() override { sdk.Tick(clock.Now()); }
};

// The script driver's reach into the ads SDK.
struct AdsScriptControl final : AdScriptHook {
  ads::MobileAds& sdk;
  explicit AdsScriptControl(ads::MobileAds& s) : sdk(s) {}
  bool SetFill(std::string_view format, bool on) override {
    auto f = ads::ParseFormat(format);
    if (f) sdk.settings().format(*f).fill = on;
    return f.has_value();
  }
  bool SetLatency(std::string_view format, double seconds) override {
    auto f = ads::ParseFormat(format);
    if (f) sdk.settings().format(*f).latency = seconds;
    return f.has_value();
  }
  void WatchShownAd() override { sdk.FinishShownAd(true); }
  void CloseShownAd() override { sdk.FinishShownAd(false); }
};

bool HasDisplay() {
  auto set = [](const char* v) { return v && *v; };
  return set(std::getenv("DISPLAY")) || set(std::getenv("WAYLAND_DISPLAY"));
}

// The window when there is a display; an offscreen GL surface when only a screenshot is wanted;
// else (or when GL cannot start) the null back end. Only the first two load the window module.
std::unique_ptr<Renderer> OpenRenderer(Engine& engine, const Options& opt, std::unique_ptr<WindowBackend>& window) {
  bool display = HasDisplay() && !opt.headless;
  if (display || !opt.screenshot.empty()) {
    std::string error;
    window = OpenWindowBackend(!display, error);
    if (!window) {
      engine.log().Warningf("Renderer: {}; running headless", error);
    } else {
      WindowDef def;
      def.hidden = !display;
      def.vsync = display && !opt.fast;
      def.fullScreen = opt.fullScreen;
      def.gles = opt.gles;
      if (auto gl = window->OpenRenderer(engine, def, error)) return gl;
      engine.log().Warningf("Renderer: {}; running headless", error);
    }
  }
  return std::make_unique<NullRenderer>();
}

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
  cli.add_option("--screenshot", opt.screenshot,
                 "Write the last frame as a PNG when the game quits (renders offscreen when there is no display)");
  cli.add_flag("--fullscreen", opt.fullScreen, "Start in full screen (Alt+Enter toggles)");
  cli.add_flag("--gles", opt.gles, "Render through OpenGL ES 3.0, the phones' API, instead of desktop OpenGL 3.3");
  cli.add_option("--replay", opt.replay,
                 "Play a stunt ghost file headless (in a throw-away data folder unless --data-dir is given) and "
                 "print its finish time")
      ->check(CLI::ExistingFile);
  cli.add_option("--services", opt.services,
                 "Settings of the online services (default: services.json in the content folder; "
                 "TORQUEVILLE_CONFIG_SERVER replaces the server address)");
  cli.add_option("--safe-area", opt.safeArea,
                 "Keep the on-screen controls this many pixels from the left, top, right and bottom edges "
                 "(as a phone's notch and rounded corners would): L,T,R,B")
      ->delimiter(',')
      ->expected(4)
      ->check(CLI::Range(0.0f, 100000.0f));
  cli.add_flag("--show-fps", opt.showFps,
               "Show the developer read-outs: the quality level and the frame rates (hidden in normal play)");
  cli.add_option("--seed", opt.seed, "Seed every random choice of play (offers, traffic, pedestrians) so a run repeats exactly")
      ->check(CLI::Range(int64_t(0), int64_t(UINT32_MAX)));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    out << cli.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    err << e.what() << "\n\n" << cli.help();
    return 2;
  }
  if (!std::isfinite(opt.quitAfter)) {  // NaN compares false with every time: it would never quit
    err << "--quit-after: expected a finite number of seconds\n";
    return 2;
  }

  // A replay runs headless on the manual clock, and never in the player's own progress.
  std::optional<GhostReplayRequest> replay;
  std::optional<std::filesystem::path> replayFolder;
  int replayCourse = 0, replayCar = 0;
  if (!opt.replay.empty()) {
    auto text = ReadFile(opt.replay);
    std::string why;
    auto run = text ? GhostRun::Parse(text.Value(), &why) : std::nullopt;
    if (!run) {
      err << "torqueville: " << opt.replay << " is not a ghost file: " << (text ? why : text.Error()) << "\n";
      return 1;
    }
    replayCourse = run->course;
    replayCar = run->car;
    replay.emplace();
    replay->file = opt.replay;
    opt.headless = opt.fast = true;
    opt.scene = "Gameplay_Stunts";
    if (opt.dataDir.empty()) {
      replayFolder = std::filesystem::temp_directory_path() / ("torqueville-replay-" + std::to_string(::getpid()));
      opt.dataDir = replayFolder->string();
    }
  }
  struct RemoveFolder {
    std::optional<std::filesystem::path>& path;
    ~RemoveFolder() {
      std::error_code ec;
      if (path) std::filesystem::remove_all(*path, ec);
    }
  } removeReplayFolder{replayFolder};
  auto folder = ResolveAppDataFolder(opt.dataDir.empty() ? std::nullopt : std::optional<std::string>(opt.dataDir));
  if (!folder) {
    err << "torqueville: " << folder.Error() << "\n";
    return 1;
  }

  if (opt.seed >= 0) GameRandom::Seed(uint32_t(opt.seed));
  // Nothing goes online before the first frame is shown: the boot's requests (the sign-in, the
  // remote configuration) wait for the second frame, so loading the HTTP library and connecting
  // never delay the first. Released on every way out, after everything that could ask is gone.
  struct HoldNetwork {
    HoldNetwork() { HoldHttpRequests(); }
    ~HoldNetwork() { ReleaseHttpRequests(); }
    void Release() { ReleaseHttpRequests(); }
  } holdNetwork;
  RealClock realClock;
  ManualClock manualClock(60);
  // The online services outlive the engine: its components' network jobs, stopped when the world
  // goes, may be using them until then.
  std::unique_ptr<ServiceSession> session;
  std::unique_ptr<AnalyticsService> analytics;
  Clock& clock = opt.fast ? static_cast<Clock&>(manualClock) : realClock;
  // The ads SDK and the plug-ins outlive the engine: the world's components hold their ads.
  std::unique_ptr<ads::MobileAds> adsSdk;
  std::unique_ptr<interop::JavaRuntime> java;
  std::unique_ptr<interop::AnrWatchdog> anrWatchdog;
  Engine engine(clock);
  engine.log().SetEcho(opt.verbose, true);

  auto store = Store::Open(folder.Value() / "progress.db", engine.log());
  engine.Provide<Store>(store.get());
  SettlePendingPurchases(*store, engine.log());
  if (replay) {
    store->SetInt("CurrentSelectedStuntEvent", replayCourse);
    store->SetInt("PlayerVehicleID", replayCar);
    engine.Provide<GhostReplayRequest>(&*replay);
  }
  DataFolder dataFolder{folder.Value()};
  engine.Provide<DataFolder>(&dataFolder);
  AssetFolder assets{opt.assets};
  engine.Provide<AssetFolder>(&assets);
  ComponentTypes componentTypes;  // the classes scene files may name
  content::RegisterGameComponents(componentTypes);
  engine.Provide<ComponentTypes>(&componentTypes);
  QualityReadoutSwitch readouts{opt.showFps};
  engine.Provide<QualityReadoutSwitch>(&readouts);
  // Systems run in this order each frame: device events, input, UI pointer routing, ..., drawing.
  std::unique_ptr<WindowBackend> window;  // quits SDL after the renderer and input below are gone
  std::unique_ptr<Renderer> renderer = OpenRenderer(engine, opt, window);
  if (opt.safeArea.size() == 4)
    renderer->SetSafeInsets({opt.safeArea[0], opt.safeArea[1], opt.safeArea[2], opt.safeArea[3]});
  Input input;
  std::unique_ptr<EngineSystem> windowInput;
  // The ads SDK is made further down; the window's focus reaches it once it exists.
  ads::MobileAds* focusListener = nullptr;
  if (renderer->drawsFrames()) {
    windowInput = window->OpenInput(engine, input, [&focusListener](bool focused) {
      if (focusListener) focusListener->NotifyAppState(focused ? ads::AppState::Foreground : ads::AppState::Background);
    });
    engine.AddSystem(windowInput.get());
  }
  std::optional<WindowUrlOpener> urlOpener;
  if (renderer->drawsFrames()) engine.Provide<UrlOpener>(&urlOpener.emplace(*window));
  engine.Provide<Input>(&input);
  engine.AddSystem(&input);
  TiltSteering tiltSteering(input);
  engine.Provide<TiltSteering>(&tiltSteering);
  engine.AddSystem(&tiltSteering);
  UiSystem ui(engine, input, *renderer);
  engine.Provide<UiSystem>(&ui);
  engine.AddSystem(&ui);
  // Headless runs stay silent without probing for a sound card; a window tries the real one.
  std::unique_ptr<AudioSystem> audio = renderer->drawsFrames()
                                           ? AudioSystem::Open(engine)
                                           : std::make_unique<AudioSystem>(engine, std::make_unique<NullAudioDevice>());
  engine.Provide<AudioSystem>(audio.get());
  engine.AddSystem(audio.get());
  engine.Provide<Renderer>(renderer.get());
  engine.Provide<Screen>(static_cast<Screen*>(renderer.get()));
  engine.AddSystem(renderer.get());
  PhysicsWorld physics(engine);  // provides itself and steps inside every fixed step

  // Ads: our own SDK showing house ads on the screen, the consent form, and the Java interop the
  // native ad bridge and the ANR monitor go through. A missing or damaged settings file turns ads off.
  adsSdk = std::make_unique<ads::MobileAds>(ads::AdSettings::Load(assets / "ads" / "sdk.json", engine.log()), engine.log(),
                                            engine.mainThread());
  ads::HouseAdScreen adScreen(engine.world(), *static_cast<Screen*>(renderer.get()));
  adsSdk->SetScreen(&adScreen);
  adsSdk->SetAutoClose(!renderer->drawsFrames());
  engine.Provide<ads::MobileAds>(adsSdk.get());
  AdsTick adsTick(*adsSdk, clock);
  engine.AddSystem(&adsTick);
  AdsScriptControl adsScript(*adsSdk);
  engine.Provide<AdScriptHook>(&adsScript);
  ads::ConsentInformation consent(*adsSdk, folder.Value() / "consent.txt");
  engine.Provide<ads::ConsentInformation>(&consent);
  java = std::make_unique<interop::JavaRuntime>(engine);
  anrWatchdog = std::make_unique<interop::AnrWatchdog>(engine);
  engine.AddSystem(anrWatchdog.get());
  interop::RegisterDesktopPlugins(*java, *adsSdk, *anrWatchdog);
  engine.Provide<interop::JavaRuntime>(java.get());
  // On every way out: the watchdog stops before the engine goes, and the ads still held by the
  // world's components no longer reach the screen, whose objects go with the world.
  struct AdsTeardown {
    Engine& engine;
    ads::MobileAds& sdk;
    interop::AnrWatchdog& watchdog;
    EngineSystem* tick;
    ~AdsTeardown() {
      engine.RemoveSystem(tick);
      engine.RemoveSystem(&watchdog);
      watchdog.Stop();
      sdk.SetScreen(nullptr);
    }
  } adsTeardown{engine, *adsSdk, *anrWatchdog, &adsTick};
  focusListener = adsSdk.get();
  VehicleSettings vehicleSettings;
  engine.Provide<VehicleSettings>(&vehicleSettings);

  // Online services: the configuration server's address and the probe, the sign-in, analytics.
  ServicesSettings servicesSettings =
      ServicesSettings::Load(opt.services.empty() ? assets / "services.json" : std::filesystem::path(opt.services),
                             engine.log());
  servicesSettings.ApplyEnvironment(engine.log());
  session = std::make_unique<ServiceSession>(servicesSettings, folder.Value(), engine.log());
  engine.Provide<ServiceSession>(session.get());
  Reachability reachability;
  engine.Provide<Reachability>(&reachability);
  analytics = std::make_unique<AnalyticsService>(folder.Value(), engine.log());
  engine.Provide<AnalyticsService>(analytics.get());

  // The player's stored volumes, quality and steering apply from the first frame, not only once
  // a settings panel has been opened.
  Settings_Handler::ApplyStoredSettings(engine);
  content::RegisterScenes(engine);
  std::string first = opt.scene.empty() ? content::kFirstScene : opt.scene;
  if (!engine.scenes().LoadScene(first)) {
    err << "torqueville: no scene named '" << first << "'\n";
    return 2;
  }
  engine.scenes().ApplyPendingSwitch();  // the first scene is there before the first frame

  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  bool quitByTimer = false;
  int64_t framesRun = 0;
  auto runFrame = [&] {
    // The first frame is on screen: the network may start, and with it the analytics uploads
    // (their thread waits out its period before the first one anyway).
    if (framesRun++ == 1) {
      holdNetwork.Release();
      analytics->StartUploads(*session, servicesSettings.analyticsUploadSeconds);
    }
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
    if ((input.GetKey("LeftAlt") || input.GetKey("RightAlt")) && input.GetKeyDown("Return"))
      renderer->SetFullScreen(!renderer->fullScreen());
    if (g_stopSignal) engine.Quit(0);
    if (opt.quitAfter >= 0 && engine.time().unscaledTime() + 1e-9 >= opt.quitAfter) {
      quitByTimer = true;
      engine.Quit(0);
    }
    if (replay && replay->finished) engine.Quit(0);
    // A run that never reaches the finish ends ten minutes of game time in.
    if (replay && engine.time().unscaledTime() > 600) engine.Quit(1);
  };

  int status = 0;
  if (!opt.script.empty()) {
    ScriptDriver driver(engine, runFrame, out, err);
    if (!driver.LoadFile(opt.script)) return 1;
    status = driver.Run();
    // Frames run only inside script commands: a timer that fired ended a script still running.
    if (status == 0 && quitByTimer) {
      err << "torqueville: --quit-after " << opt.quitAfter << " ended the script before it finished\n";
      status = 1;
    }
  } else {
    while (!engine.quitRequested()) runFrame();
    status = engine.exitCode();
  }
  store->Save();
  if (replay) {
    if (replay->finished)
      out << "Replay of course " << replayCourse << ": finished in " << replay->finishTime << " ("
          << replay->drivingSteps << " physics steps, " << replay->drivingSteps * engine.time().fixedDeltaTime()
          << " s from the engine start)\n";
    else
      out << "Replay of course " << replayCourse << ": did not reach the finish\n";
    status = replay->finished ? 0 : 1;
  }
  if (!opt.screenshot.empty()) {
    FrameImage shot = renderer->CaptureFrame();
    bool written = !shot.empty() && WritePng(opt.screenshot, shot);
    if (shot.empty()) err << "torqueville: no frame was drawn; no screenshot written\n";
    else if (!written) err << "torqueville: cannot write the screenshot " << opt.screenshot << "\n";
    if (!written && status == 0) status = 1;
  }
  engine.RemoveSystem(renderer.get());
  engine.RemoveSystem(audio.get());
  analytics->Stop();  // its threads report to the engine's queue: done before the engine goes
  return status;
}

}  // namespace tv
