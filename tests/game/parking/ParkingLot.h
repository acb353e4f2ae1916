#pragma once
// The real "Gameplay_Parking" scene, headless, with the systems the game runs it with: files
// from the shipped assets, physics, input, the UI, silent audio and the garage's cars. The
// player's car is driven through the input axes, as a player's keys or pedals would.
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameComponentTypes.h"
#include "content/Scenes.h"
#include "game/ads/AdsManager.h"
#include "game/data/Keys.h"
#include "game/parking/ParkingMission_Handler.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/physics/physics.h"
#include "platform/render/NullRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/vehicle.h"
#include "support/GameFixture.h"

namespace tv::test {

// Axis values held from a frame on (frame 0: the first frame after the engine starts).
struct DriveLog {
  struct Entry {
    int frame = 0;
    float steer = 0, throttle = 0, brake = 0, handbrake = 0;
    bool SameInputs(const Entry& o) const {
      return steer == o.steer && throttle == o.throttle && brake == o.brake && handbrake == o.handbrake;
    }
  };
  std::vector<Entry> entries;
  int frames = 0;  // length of the drive

  static std::string PathFor(int mission) { return fmt::format("{}/mission_{:02d}.log", TV_PARKING_DRIVES, mission); }
  // "frame steer throttle brake handbrake" per line; "end FRAMES" last; '#' starts a comment.
  bool Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream s(line);
      if (line.rfind("end", 0) == 0) {
        std::string word;
        s >> word >> frames;
        continue;
      }
      Entry e;
      s >> e.frame >> e.steer >> e.throttle >> e.brake >> e.handbrake;
      if (s) entries.push_back(e);
    }
    return frames > 0;
  }
  void Save(const std::string& path, const std::string& header) const {
    std::ofstream out(path);
    out << "# " << header << "\n# frame steer throttle brake handbrake (axes held from that frame on, 60 frames a second)\n";
    for (const Entry& e : entries) out << fmt::format("{} {} {} {} {}\n", e.frame, e.steer, e.throttle, e.brake, e.handbrake);
    out << "end " << frames << "\n";
  }
};

struct ParkingLot : GameFixture {
  AssetFolder assets;
  ComponentTypes types;
  Input input;
  NullRenderer renderer;
  std::unique_ptr<UiSystem> ui;
  AudioSystem audio{t.engine, std::make_unique<NullAudioDevice>()};
  PhysicsWorld physics{t.engine};
  VehicleSettings vehicleSettings;

  explicit ParkingLot(std::filesystem::path assetsRoot = TV_TEST_ASSETS) : assets{std::move(assetsRoot)} {
    Engine& e = t.engine;
    e.Provide<AssetFolder>(&assets);
    content::RegisterGameComponents(types);
    e.Provide<ComponentTypes>(&types);
    e.Provide<Input>(&input);
    e.AddSystem(&input);
    ui = std::make_unique<UiSystem>(e, input, renderer);
    e.Provide<UiSystem>(ui.get());
    e.AddSystem(ui.get());
    e.Provide<AudioSystem>(&audio);
    e.AddSystem(&audio);
    e.Provide<VehicleSettings>(&vehicleSettings);
    content::RegisterScenes(e);
    // The ad coordinator lives through every scene from the boot on.
    GameObject* ads = world.CreateObject("AdsManager");
    ads->AddComponent<AdsManager>();
    world.MarkPersistent(ads);
  }

  // Loads the scene on `mission` and waits `settle` frames for the car to rest on its wheels.
  void Load(int mission, int settle = 30) {
    keys::Set(*store, keys::CurrentSelectedParkingEvent, mission);
    for (const char* axis : {"Steering", "Throttle", "Brake", "Handbrake"}) input.SetAxisOverride(axis, 0);
    t.engine.scenes().LoadScene("Gameplay_Parking");
    t.engine.scenes().ApplyPendingSwitch();
    t.Frames(settle);
  }
  Parking_Missions_Manager* manager() const { return Parking_Missions_Manager::instance.get(); }
  GameObject* car() const { return manager() ? manager()->currentPlayer.get() : nullptr; }
  VehicleController* controller() const { return manager() ? manager()->car_Controller.get() : nullptr; }
  bool complete() const {
    GameObject* s = manager() ? manager()->MissionCompleteScreen.get() : nullptr;
    return s && s->activeSelf();
  }
  void StartEngine() {
    GameObject* b = manager() ? manager()->EngineStart_Btn.get() : nullptr;
    if (b) b->GetComponent<Button>()->onClick.Invoke();
  }
  void Apply(const DriveLog::Entry& e) {
    input.SetAxisOverride("Steering", e.steer);
    input.SetAxisOverride("Throttle", e.throttle);
    input.SetAxisOverride("Brake", e.brake);
    input.SetAxisOverride("Handbrake", e.handbrake);
  }
};

}  // namespace tv::test
