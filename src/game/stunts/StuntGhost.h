#pragma once
// The ghost of the player's best run on each course: records every attempt, keeps the best
// finished one in its own file beside the save files, and replays it as a translucent car that
// touches nothing but the track, setting off when the player starts the engine (obstacles it meets
// may stand otherwise than in the recording, so a ghost that touches one can stray from it).
// With a replay request (the app's --replay) it drives the player's own car from a file instead
// and reports the finish time.
#include <filesystem>
#include <optional>
#include <string>

#include "game/stunts/GhostDrivers.h"
#include "platform/core/Component.h"

namespace tv {

// Asked for by the app: replay this file on the player's car.
struct GhostReplayRequest {
  std::filesystem::path file;
  bool finished = false;
  std::string finishTime;  // the mission clock when the replayed car crossed the finish
  int64_t drivingSteps = -1;
};

class StuntGhost : public Component {
 public:
  inline static Ref<StuntGhost> instance;
  static constexpr int kPlayerLayer = 8, kGhostLayer = 9;

  float ghostAlpha = 0.35f;  // opacity of the ghost car
  bool showGhost = true;

  void RegisterOperations() override;
  void OnCreate() override { SetInstance(instance); }
  void OnPhysicsStep() override;

  // The course spawned the player's car `carId` of the catalogue `cars`.
  void OnPlayerSpawned(GameObject* car, const std::vector<Ref<GameObject>>& cars, int carId, int course);
  void OnEngineStarted();
  void OnRespawned();
  void OnFinished(const std::string& clockText);

  // Where course `course`'s best run is kept (beside the save files); null without a data folder.
  std::optional<std::filesystem::path> GhostPath(int course) const;
  // The stored best run of a course; nothing (with a warning for a damaged or foreign file).
  std::optional<GhostRun> LoadBest(int course);
  GameObject* ghostCar() const { return ghost_.get(); }
  const GhostRecorder* recorder() const { return recorder_ ? &*recorder_ : nullptr; }
  const GhostPlayer* replay() const { return replay_ ? &*replay_ : nullptr; }

 private:
  GameObject* SpawnGhost(const GameObject& carTemplate, const GhostRun& run, const GameObject& player);
  std::optional<GhostRecorder> recorder_;
  std::optional<GhostPlayer> replay_;  // the player's car driven from a file
  std::optional<GhostPlayer> ghostDriver_;
  Ref<GameObject> ghost_;
  bool ghostRunning_ = false;  // set off with the player's engine start
  std::optional<GhostRun> best_;
  int course_ = 0;
};

}  // namespace tv
