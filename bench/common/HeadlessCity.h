#pragma once
// The game's engine and services without a window, as the headless city tools run it: a manual
// 60 Hz clock, a null renderer, a silent sound device, a fresh data folder under the system's
// temporary folder (removed at the end, after the store has closed) and the repository's
// assets. Members are made in the order the game makes them, so the systems run in its order.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

#include "content/GameComponentTypes.h"
#include "content/Scenes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv::bench {

// Made first, so it goes last: the folder is removed after the store has closed.
struct TempFolder {
  explicit TempFolder(std::filesystem::path p) : path(std::move(p)) { std::filesystem::create_directories(path); }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

struct HeadlessCity {
  // `tool` names the data folder (with the process id, so runs side by side keep apart).
  HeadlessCity(const std::string& tool, const char* assetsDir)
      : folder(std::filesystem::temp_directory_path() / (tool + "_" + std::to_string(getpid()))), assets{assetsDir} {
    data.root = folder.path;
    engine.log().SetEcho(false, false);
    store = Store::Open(folder.path / "progress.db", engine.log());
    engine.Provide<Store>(store.get());
    engine.Provide<DataFolder>(&data);
    engine.Provide<AssetFolder>(&assets);
    content::RegisterGameComponents(types);
    engine.Provide<ComponentTypes>(&types);
    engine.Provide<Input>(&input);
    engine.AddSystem(&input);
    ui.emplace(engine, input, renderer);
    engine.Provide<UiSystem>(&*ui);
    engine.AddSystem(&*ui);
    audio.emplace(engine, std::make_unique<NullAudioDevice>());
    engine.Provide<AudioSystem>(&*audio);
    engine.AddSystem(&*audio);
    engine.Provide<Renderer>(&renderer);
    engine.Provide<Screen>(static_cast<Screen*>(&renderer));
    engine.AddSystem(&renderer);
    physics.emplace(engine);
    engine.Provide<VehicleSettings>(&vehicleSettings);
    content::RegisterScenes(engine);
  }
  ~HeadlessCity() { engine.RemoveSystem(&*audio); }
  HeadlessCity(const HeadlessCity&) = delete;
  HeadlessCity& operator=(const HeadlessCity&) = delete;

  TempFolder folder;
  ManualClock clock{60};
  Engine engine{clock};
  std::unique_ptr<Store> store;
  DataFolder data;
  AssetFolder assets;
  ComponentTypes types;
  NullRenderer renderer;
  Input input;
  std::optional<UiSystem> ui;
  std::optional<AudioSystem> audio;
  std::optional<PhysicsWorld> physics;
  VehicleSettings vehicleSettings;
};

}  // namespace tv::bench
