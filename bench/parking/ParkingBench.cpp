// The parking scene, headless, on its busiest mission (the most parked cars, cones and walls):
// the mission's recorded drive into its bay is replayed with the sensors on, timing whole
// frames (game logic, physics, sensors). Then the sensors' bumper rays alone, per car and step.
//   BENCH parking_frame_ms <mean ms per frame>
//   BENCH parking_sensor_us <mean µs per measurement>
// usage: tv_parking_bench [MISSION]   (default 8)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameComponentTypes.h"
#include "content/Scenes.h"
#include "game/ads/AdsManager.h"
#include "game/data/Keys.h"
#include "game/parking/ParkingSensors.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/physics/physics.h"
#include "platform/render/NullRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/vehicle.h"

using namespace tv;
using WallClock = std::chrono::steady_clock;

namespace {

// One log line: the control values to apply at the start of a frame. Main sets the axes only on
// frames that have an entry, so between entries the replay relies on the last values staying in
// force.
struct Entry {
  // Counted from the start of the timed replay, not from the scene load, so the 30 settling frames
  // are not part of it.
  int frame;
  float steer, throttle, brake, handbrake;
};

// Reads the drive in file order, which must be ascending by frame because main consumes it with a
// single forward cursor. A file that cannot be opened gives an empty list, which main treats as an
// error.
std::vector<Entry> ReadLog(const std::string& path, int& frames) {
  std::vector<Entry> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    // Matches only at the start of the line; "end 900" sets frames to 900. Without such a line the
    // caller's value stays as it was.
    if (line.rfind("end", 0) == 0) {
      std::string w;
      s >> w >> frames;
      continue;
    }
    Entry e{};
    // A line missing any of the five numbers is dropped whole, so no entry is half filled.
    if (s >> e.frame >> e.steer >> e.throttle >> e.brake >> e.handbrake) out.push_back(e);
  }
  return out;
}

}  // namespace

// Exits with 0 only if the replay ends with the car parked; a failed setup or a missed bay gives
// 1.
int main(int argc, char** argv) {
  int mission = argc > 1 ? std::atoi(argv[1]) : 8;
  // The process id keeps runs going on at the same time from sharing a database.
  auto dir = std::filesystem::temp_directory_path() / ("tv_parking_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ManualClock clock(60);
  Engine engine(clock);
  engine.log().SetEcho(false, false);
  Store::Options o;
  o.checkpointThread = false;
  auto store = Store::Open(dir / "progress.db", engine.log(), o);
  engine.Provide<Store>(store.get());
  AssetFolder assets{TV_ASSETS_DIR};
  engine.Provide<AssetFolder>(&assets);
  ComponentTypes types;
  content::RegisterGameComponents(types);
  engine.Provide<ComponentTypes>(&types);
  Input input;
  engine.Provide<Input>(&input);
  engine.AddSystem(&input);
  NullRenderer renderer;
  UiSystem ui(engine, input, renderer);
  engine.Provide<UiSystem>(&ui);
  engine.AddSystem(&ui);
  AudioSystem audio(engine, std::make_unique<NullAudioDevice>());
  engine.Provide<AudioSystem>(&audio);
  engine.AddSystem(&audio);
  PhysicsWorld physics(engine);
  VehicleSettings vehicleSettings;
  engine.Provide<VehicleSettings>(&vehicleSettings);
  content::RegisterScenes(engine);
  GameObject* ads = engine.world().CreateObject("AdsManager");
  ads->AddComponent<AdsManager>();
  engine.world().MarkPersistent(ads);

  // The mission is stored before the scene loads, so the choice is already there when the scene
  // starts.
  keys::Set(*store, keys::CurrentSelectedParkingEvent, mission);
  engine.scenes().LoadScene("Gameplay_Parking");
  engine.scenes().ApplyPendingSwitch();
  for (int i = 0; i < 30; ++i) engine.StepFrame(1);
  Parking_Missions_Manager* m = Parking_Missions_Manager::instance.get();
  ParkingSensors* sensors = engine.world().FindObjectOfType<ParkingSensors>();
  if (!m || !m->car_Controller || !sensors) {
    std::fprintf(stderr, "parking bench: the scene did not start\n");
    return 1;
  }
  sensors->sensorsOn = true;
  m->EngineStart_Btn->GetComponent<Button>()->onClick.Invoke();

  char logPath[512];
  // Two digits, zero-padded: mission 8 reads mission_08.log.
  std::snprintf(logPath, sizeof logPath, "%s/mission_%02d.log", TV_PARKING_DRIVES, mission);
  int frames = 0;
  std::vector<Entry> log = ReadLog(logPath, frames);
  if (log.empty()) {
    std::fprintf(stderr, "parking bench: no drive in %s\n", logPath);
    return 1;
  }
  size_t next = 0;
  // The extra 240 frames leave time after the drive for the mission to complete. With frames at
  // 900, f runs from 0 to 1139.
  int total = frames + 240;
  auto t0 = WallClock::now();
  for (int f = 0; f < total; ++f) {
    // Entries sharing a frame are applied in file order before that frame is stepped. An entry
    // whose frame has already passed would never match and would hold back all later ones.
    while (next < log.size() && log[next].frame == f) {
      const Entry& e = log[next++];
      input.SetAxisOverride("Steering", e.steer);
      input.SetAxisOverride("Throttle", e.throttle);
      input.SetAxisOverride("Brake", e.brake);
      input.SetAxisOverride("Handbrake", e.handbrake);
    }
    engine.StepFrame(1);
  }
  double ms = std::chrono::duration<double, std::milli>(WallClock::now() - t0).count() / total;
  bool parked = m->MissionCompleteScreen && m->MissionCompleteScreen->activeSelf();
  std::printf("# mission %d: %d frames, %s\n", mission, total, parked ? "parked" : "NOT parked");
  std::printf("BENCH parking_frame_ms %.4f ms\n", ms);

  // The sensors' rays alone, on the car as it stands in the bay among its neighbours.
  VehicleController& car = *m->car_Controller;
  const int n = 20000;
  // Summing and printing the results keeps the measured calls from being optimised away. No frame
  // is stepped in this loop, so the car stays put.
  float sink = 0;
  auto t1 = WallClock::now();
  for (int i = 0; i < n; ++i) sink += sensors->Measure(car);
  double us = std::chrono::duration<double, std::micro>(WallClock::now() - t1).count() / n;
  std::printf("# nearest obstacle %.2f m\n", sink / n);
  std::printf("BENCH parking_sensor_us %.3f us\n", us);
  // Releases the store before deleting the folder that holds its database.
  store.reset();
  std::filesystem::remove_all(dir);
  return parked ? 0 : 1;
}
