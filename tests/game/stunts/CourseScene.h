#pragma once
// The real stunt scene, headless on the manual clock: the game's scene files, courses and
// component table, a fresh store and data folder. With a replay request the player's car is
// driven from a ghost file; otherwise the input axes drive it (CourseAutopilot sets them).
#include <fmt/format.h>

#include "content/GameComponentTypes.h"
#include "content/Scenes.h"
#include "game/data/Keys.h"
#include "game/stunts/StuntGhost.h"
#include "game/stunts/StuntsMissionManager.h"
#include "platform/input/Input.h"
#include "platform/io/AssetFolder.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/GameFixture.h"

namespace tv::test {

struct CourseScene : GameFixture {
  // The car a ghost file was driven with (0 when it does not say).
  static int ReplayCar(const std::filesystem::path& file) {
    auto text = ReadFile(file);
    auto run = text ? GhostRun::Parse(text.Value()) : std::nullopt;
    return run ? run->car : 0;
  }
  PhysicsWorld physics{t.engine};
  Input input;
  AssetFolder assets{TV_TEST_ASSETS};
  DataFolder folder{dir.path};
  ComponentTypes types;

  explicit CourseScene(int course, GhostReplayRequest* replay = nullptr) {
    t.engine.Provide<Input>(&input);
    t.engine.AddSystem(&input);
    t.engine.Provide<AssetFolder>(&assets);
    t.engine.Provide<DataFolder>(&folder);
    content::RegisterGameComponents(types);
    t.engine.Provide<ComponentTypes>(&types);
    if (replay) t.engine.Provide<GhostReplayRequest>(replay);
    keys::Set(*store, keys::CurrentSelectedStuntEvent, course);
    keys::Set(*store, keys::PlayerVehicleID, replay ? ReplayCar(replay->file) : 0);
    content::RegisterScenes(t.engine);
    t.engine.scenes().LoadScene("Gameplay_Stunts");
    t.engine.scenes().ApplyPendingSwitch();
    t.Frames(4);
  }
  StuntsMissionManager* m() const { return StuntsMissionManager::instance.get(); }
  bool Completed() const { return m() && m()->MissionCompleteScreen && m()->MissionCompleteScreen->activeSelf(); }
};

}  // namespace tv::test
