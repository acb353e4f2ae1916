/*
 * Records the player's run on a course, races a translucent car against it from the best stored
 * run, and keeps the new run when it is quicker. OnPlayerSpawned sets up either a replay of a
 * requested file or a recorder with an optional ghost. OnEngineStarted then releases the ghost,
 * OnPhysicsStep advances whatever exists, and OnFinished compares and stores. The best run is held
 * in best_ and in one file per course, which are updated together.
 */
#include "game/stunts/StuntGhost.h"

#include "game/data/Data_Info_Handler.h"
#include "game/data/VehicleDataManager.h"
#include "game/garage/PlayerVehicleSttings.h"
#include "platform/core/Engine.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void StuntGhost::RegisterOperations() {
  Field("ghostAlpha", &StuntGhost::ghostAlpha);
  Field("showGhost", &StuntGhost::showGhost);
}

// Course 3 gives StuntGhost_3.ghost in the PathName folder under the data root. A PathName that is
// empty or contains ".." is left out, and the file then sits in the root itself.
std::optional<std::filesystem::path> StuntGhost::GhostPath(int course) const {
  DataFolder* folder = engine().Get<DataFolder>();
  if (!folder) return std::nullopt;
  std::filesystem::path dir = folder->root;
  if (Data_Info_Handler* h = Data_Info_Handler::instance.get(); h && !h->PathName.empty() &&
                                                                  h->PathName.find("..") == std::string::npos)
    dir /= h->PathName;
  return dir / ("StuntGhost_" + std::to_string(course) + ".ghost");
}

std::optional<GhostRun> StuntGhost::LoadBest(int course) {
  auto path = GhostPath(course);
  if (!path) return std::nullopt;
  auto text = ReadFile(*path);
  if (!text) {
    // A missing file is the normal state before the first finished run, so only other read errors
    // are logged.
    if (!text.IsNotFound()) log().Warningf("Ghost: cannot read {}: {}", path->string(), text.Error());
    return std::nullopt;
  }
  std::string why;
  auto run = GhostRun::Parse(text.Value(), &why);
  if (!run) {
    log().Warningf("Ghost: ignoring {}: {}", path->string(), why);
    return std::nullopt;
  }
  // The file name alone does not prove the course: a file copied to another course's name is
  // caught here. An unfinished run has no driving time to compare.
  if (run->course != course || !run->finished()) {
    log().Warningf("Ghost: ignoring {}: it is not a finished run of course {}", path->string(), course);
    return std::nullopt;
  }
  return run;
}

// A recorder and a replay do not exist together, as OnPlayerSpawned creates one or the other. The
// ghost's driver may exist earlier but stands still until OnEngineStarted sets ghostRunning_.
void StuntGhost::OnPhysicsStep() {
  if (recorder_) recorder_->Step(time().fixedDeltaTime());
  if (replay_) replay_->Step();
  if (ghostDriver_ && ghostRunning_) ghostDriver_->Step();
}

void StuntGhost::OnPlayerSpawned(GameObject* car, const std::vector<Ref<GameObject>>& cars, int carId, int course) {
  course_ = course;
  // These hold the previous car's controller, so they go before anything is set up for the new
  // car.
  recorder_.reset();
  replay_.reset();
  ghostDriver_.reset();
  ghostRunning_ = false;
  if (GameObject* old = ghost_.get()) {
    old->SetActive(false);
    world().Destroy(old);
  }
  // The two cars share the track but must pass through each other; the layer pair is switched off
  // only if that has not been done yet.
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  if (physics && !physics->GetIgnoreLayerCollision(kPlayerLayer, kGhostLayer))
    physics->IgnoreLayerCollision(kPlayerLayer, kGhostLayer);
  car->SetLayer(kPlayerLayer);
  // The tyres stand on the track, never on the other car.
  for (auto* w : car->GetComponentsInChildren<WheelCollider>(true)) w->def.layerMask &= ~(1u << kGhostLayer);

  // While a replay is requested nothing is recorded and no ghost appears. If the file cannot be
  // used, the method returns with neither replay nor recorder.
  if (GhostReplayRequest* replay = engine().Get<GhostReplayRequest>()) {
    auto text = ReadFile(replay->file);
    std::string why;
    std::optional<GhostRun> run = text ? GhostRun::Parse(text.Value(), &why) : std::nullopt;
    if (!run) {
      log().Errorf("Replay: cannot use {}: {}", replay->file.string(), text ? why : text.Error());
      return;
    }
    replay_.emplace();
    replay_->car = car->GetComponent<VehicleController>();
    replay_->run = std::move(*run);
    replay_->mode = GhostPlayer::Mode::Player;
    return;
  }
  recorder_.emplace();
  recorder_->car = car->GetComponent<VehicleController>();
  recorder_->run.course = course;
  recorder_->run.car = carId;
  best_ = LoadBest(course);
  // The ghost drives the car it was recorded with (the same inputs in another car are another run).
  if (best_ && showGhost) {
    // The recorded car must still be a filled slot of the garage; otherwise id becomes -1 and the
    // player drives without a ghost.
    int id = best_->car >= 0 && best_->car < int(cars.size()) && cars[best_->car] ? best_->car : -1;
    if (id >= 0) ghost_ = SpawnGhost(*cars[id], *best_, *car);
    else log().Warningf("Ghost: the best run of course {} was driven with car {}, which is not in the garage", course, best_->car);
  }
}

GameObject* StuntGhost::SpawnGhost(const GameObject& carTemplate, const GhostRun& run, const GameObject& player) {
  GameObject* g = world().Instantiate(carTemplate);
  g->SetName("GhostCar");
  // Nothing of the garage: the copy must not become the current car or the boost's car.
  for (auto* c : g->GetComponentsInChildren<VehicleDataManager>(true)) world().Destroy(c);
  for (auto* c : g->GetComponentsInChildren<PlayerVehicleSttings>(true)) world().Destroy(c);
  g->SetLayer(kGhostLayer);
  g->transform()->SetPosition(player.transform()->position());
  g->transform()->SetRotation(player.transform()->rotation());
  for (auto* r : g->GetComponentsInChildren<MeshRenderer>(true)) {
    for (auto& m : r->sharedMaterials) {
      if (!m) continue;
      // Materials are shared between objects, so the alpha is set on a copy; changing the original
      // would fade other cars using it too.
      auto see = std::make_shared<Material>(*m);
      see->color.a = ghostAlpha;
      m = see;
    }
    r->castShadows = false;
  }
  if (auto* vc = g->GetComponent<VehicleController>()) {
    vc->SetParked(false);
    vc->KillEngine();
    vc->externalController = true;
  }
  // The other half of the mask set in OnPlayerSpawned: the ghost's wheels must not rest on the
  // player's car either.
  for (auto* w : g->GetComponentsInChildren<WheelCollider>(true)) w->def.layerMask &= ~(1u << kPlayerLayer);
  ghostDriver_.emplace();
  ghostDriver_->car = g->GetComponent<VehicleController>();
  ghostDriver_->run = run;
  ghostDriver_->mode = GhostPlayer::Mode::Ghost;
  g->SetActive(true);
  log().Infof("Ghost: racing the best run of course {} ({})", course_, run.finishTime);
  return g;
}

void StuntGhost::OnEngineStarted() {
  if (recorder_) recorder_->Note(GhostEvent::Kind::Start);
  // The ghost waits on the start line and sets off with the player, from its own engine start.
  if (ghostDriver_ && !ghostRunning_) {
    ghostRunning_ = true;
    GhostPlayer& g = *ghostDriver_;
    // The recorded wait before the engine start is skipped. If the best run started its engine at
    // step 300, the ghost begins with input 300 whenever the player starts now.
    g.nextStep = size_t(std::max<int64_t>(0, g.run.startStep));
    // Events before that step are passed over, while one at the start step itself is kept and
    // still due.
    g.nextEvent = 0;
    while (g.nextEvent < g.run.events.size() && g.run.events[g.nextEvent].step < g.run.startStep) ++g.nextEvent;
  }
}

void StuntGhost::OnRespawned() {
  if (recorder_) recorder_->Note(GhostEvent::Kind::Retry);
}

void StuntGhost::OnFinished(const std::string& clockText) {
  if (GhostReplayRequest* replay = engine().Get<GhostReplayRequest>()) {
    if (replay_) {
      replay->finished = true;
      replay->finishTime = clockText;
      // Counts from the recorded engine start, as drivingSteps does for a stored run: nextStep
      // 1500 with a start at 300 gives 1200. A missing start counts as 0.
      replay->drivingSteps = int64_t(replay_->nextStep) - (replay_->run.startStep < 0 ? 0 : replay_->run.startStep);
    }
    return;
  }
  GhostRecorder* r = recorder_ ? &*recorder_ : nullptr;
  if (!r) return;
  r->Finish(clockText);
  const GhostRun& run = r->run;
  // Fewer steps win and a tie keeps the older run. An unfinished run counts as INT64_MAX, so it
  // cannot replace a stored best.
  if (best_ && best_->drivingSteps() <= run.drivingSteps()) return;
  auto path = GhostPath(course_);
  if (!path) return;
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  if (IoStatus s = WriteFileAtomic(*path, run.Serialize()); !s) {
    log().Warningf("Ghost: cannot keep the best run of course {}: {}", course_, s.Error());
    return;
  }
  // Replaced only after the write succeeded, so later runs are compared with what the file really
  // holds.
  best_ = run;
  log().Infof("Ghost: new best run of course {} ({}) kept", course_, run.finishTime);
}

}  // namespace tv
