/*
 * Spawns the player's car for a course, tracks which checkpoint comes next and moves the car back
 * after a failure. SetupInitialPlayer resets the progress, picks a car from the garage, replaces
 * the old one and hands the new one to the manager and the ghost. RegisterCheckpointPass then
 * advances two indices, and the last passed one decides where RespawnPlayerAtLastCheckpoint puts
 * the car. The car itself is held by StuntsMissionManager, so spawning and respawning both need
 * that instance.
 */
#include "game/stunts/ParkourMission.h"

#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/stunts/Cashcollectorstunts.h"
#include "game/stunts/StuntGhost.h"
#include "game/stunts/StuntsMissionManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void ParkourMission::RegisterOperations() {
  Field("MissionStartPosition", &ParkourMission::MissionStartPosition);
  Field("MissionStartPositionSec", &ParkourMission::MissionStartPositionSec);
  Field("MissionCompleteReward_Cash", &ParkourMission::MissionCompleteReward_Cash);
  Field("MissionCompleteReward_Diamond", &ParkourMission::MissionCompleteReward_Diamond);
  Field("CheckPoints", &ParkourMission::CheckPoints);
  Field("levelFailTrigger", &ParkourMission::levelFailTrigger);
  Field("lastCheckpointReachedIndex", &ParkourMission::lastCheckpointReachedIndex);
  Field("nextCheckpointIndex", &ParkourMission::nextCheckpointIndex);
  Op("SetupInitialPlayer", &ParkourMission::SetupInitialPlayer);
  Op("RegisterCheckpointPass", &ParkourMission::RegisterCheckpointPass);
  Op("RespawnPlayerAtLastCheckpoint", &ParkourMission::RespawnPlayerAtLastCheckpoint);
  Op("ResetCheckpointsVisuals", &ParkourMission::ResetCheckpointsVisuals);
}

void ParkourMission::OnCreate() {
  // A duplicate leaves before SetInstance, so the first live mission stays the shared one.
  if (ParkourMission* live = instance.get(); live && live != this) {
    log().Warning("Multiple ParkourMission instances detected. Destroying duplicate.");
    world().Destroy(gameObject());
    return;
  }
  SetInstance(instance);
  if (!levelFailTrigger)
    log().Error("levelFailTrigger is not assigned in the Inspector for ParkourMission on " + gameObject()->name() + "!");
}

void ParkourMission::OnDestroy() {
  // A destroyed duplicate must not clear the reference to the mission still in use.
  if (instance.get() == this) instance = nullptr;
}

void ParkourMission::OnStart() {
  if (StuntsMissionManager* manager = StuntsMissionManager::instance.get()) {
    if (Text* t = manager->Cash_Reward_Txt.get()) t->text = std::to_string(MissionCompleteReward_Cash);
    if (Text* t = manager->Diamond_Reward_Txt.get()) t->text = std::to_string(MissionCompleteReward_Diamond);
  } else {
    log().Error("StuntsMissionManager instance not found for setting rewards!");
  }
  if (CheckPoints.empty()) {
    log().Warning("CheckPoints array is null or empty in ParkourMission.");
    return;
  }
  // The numbers are the array slots, which RegisterCheckpointPass later compares, so the array
  // order is the order of passing. An empty slot still uses up its number: with slot 1 empty the
  // others get 0 and 2.
  for (int i = 0; i < int(CheckPoints.size()); ++i) {
    if (CheckPoint_Stunts* c = CheckPoints[i].get()) c->checkpointIndex = i;
    else log().Warningf("Checkpoint at index {} is not assigned in ParkourMission.", i);
  }
}

// Every check that can give up comes before the old car is touched, so an early return leaves
// currentPlayer as it was. The checkpoint indices are reset even then.
void ParkourMission::SetupInitialPlayer() {
  lastCheckpointReachedIndex = -1;
  nextCheckpointIndex = 0;
  StuntsMissionManager* manager = StuntsMissionManager::instance.get();
  if (!manager) {
    log().Error("StuntsMissionManager instance not found. Cannot instantiate player.");
    return;
  }
  Data_Info_Handler* data = Data_Info_Handler::instance.get();
  if (!data || !data->garageData) {
    log().Error("Data_Info_Handler instance, garageData, or Cars array not found/ready. Cannot instantiate player.");
    manager->Home();
    return;
  }
  const std::vector<Ref<GameObject>>& cars = data->garageData->Cars;
  if (cars.empty()) {
    log().Error("GarageData.Cars array is empty! Cannot instantiate player.");
    manager->Home();
    return;
  }
  Store& store = ProgressStore(engine());
  int id = keys::Get(store, keys::PlayerVehicleID, keys::kPlayerVehicleMissingInParkour);
  if (id == -1) {
    log().Warning("PlayerVehicleID not found in the progress store. Using vehicle ID 0.");
    id = 0;
  }
  int count = int(cars.size());
  // Both an id outside the list and an empty slot end up at the first filled slot. With three cars
  // of which slot 0 is empty, id 5 falls back to 1.
  if (id < 0 || id >= count || !cars[id]) {
    log().Errorf("Invalid PlayerVehicleID {}. Valid range is 0 to {}.", id, count - 1);
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
      if (cars[i]) first = i;
    if (first < 0) {
      log().Error("No valid car found in GarageData.Cars. Cannot instantiate player.");
      manager->Home();
      return;
    }
    log().Warningf("Falling back to first available valid car: ID {}", first);
    id = first;
  }
  if (GameObject* old = manager->currentPlayer.get()) {
    old->SetActive(false);  // out of the physics world before the next step
    world().Destroy(old);
  }
  // Without a start point the car appears at the mission object's own place.
  Transform* start = MissionStartPosition ? MissionStartPosition.get() : transform();
  GameObject* car = world().Instantiate(*cars[id]);
  car->transform()->SetPosition(start->position());
  car->transform()->SetRotation(start->rotation());
  car->SetTag("Player");
  car->SetActive(true);
  if (auto* vc = car->GetComponent<VehicleController>()) {
    vc->SetParked(false);
    vc->KillEngine();  // until the engine-start button
    vc->speedText = manager->DashboardSpeedText;
  }
  // The course's cash pick-ups pay whoever touches them with this car.
  car->AddComponent<Cashcollectorstunts>()->confetti = manager->cashConfetti;
  // From here on a respawn moves the new car, since RespawnPlayerAtLastCheckpoint looks it up in
  // this field.
  manager->currentPlayer = car;
  manager->UpdateVehicle_Physics();
  // Passes the id after any fallback, so a recording names the car that is really driven and not
  // the stored choice.
  if (StuntGhost* ghost = StuntGhost::instance.get()) ghost->OnPlayerSpawned(car, cars, id, manager->missionIndex());
  ResetCheckpointsVisuals();
}

// Accepts only the expected checkpoint and returns whether it counted. With nextCheckpointIndex at
// 2, index 2 is accepted and makes last 2 and next 3; index 1 counts as already passed and 4 as
// out of order, and neither changes the progress.
bool ParkourMission::RegisterCheckpointPass(int index) {
  if (index == nextCheckpointIndex) {
    lastCheckpointReachedIndex = index;
    nextCheckpointIndex = index + 1;
    log().Infof("Passed Checkpoint {}. Next is {}", index, nextCheckpointIndex);
    if (!CheckPoints.empty() && nextCheckpointIndex >= int(CheckPoints.size()))
      log().Info("All checkpoints passed! Mission Complete!");
    return true;
  }
  if (index < nextCheckpointIndex) {
    log().Infof("Already passed checkpoint {}.", index);
    return false;
  }
  log().Warningf("Tried to pass checkpoint {} out of order. Expected {}.", index, nextCheckpointIndex);
  return false;
}

// Before the first checkpoint the index is -1, which leads to the second start position. The
// result can be null when that one is unassigned, so callers must test it.
Transform* ParkourMission::GetRespawnPointTransform() {
  int i = lastCheckpointReachedIndex;
  if (i >= 0 && i < int(CheckPoints.size()) && CheckPoints[i]) {
    CheckPoint_Stunts* c = CheckPoints[i].get();
    if (Transform* t = c->DestinationTrigger.get()) return t;
    // A checkpoint without a destination still serves as a respawn point, through its own
    // transform.
    log().Warningf("DestinationTrigger not set for Checkpoint {}, using checkpoint's transform.", i);
    return c->transform();
  }
  if (i >= 0) log().Warningf("Checkpoint array invalid or checkpoint {} is null. Respawning at start.", i);
  return MissionStartPositionSec.get();
}

void ParkourMission::RespawnPlayerAtLastCheckpoint() {
  StuntsMissionManager* manager = StuntsMissionManager::instance.get();
  GameObject* car = manager ? manager->currentPlayer.get() : nullptr;
  if (!car) {
    log().Error("Cannot respawn player - StuntsMissionManager or currentPlayer not found.");
    return;
  }
  Transform* point = GetRespawnPointTransform();
  if (!point) {
    log().Error("Cannot respawn - Failed to get a valid respawn point (MissionStartPosition might be null?).");
    // With nowhere to put the car, the manager's Restart takes over and the car is not moved here.
    manager->Restart();
    return;
  }
  car->transform()->SetPosition(point->position());
  car->transform()->SetRotation(point->rotation());
  if (auto* rb = car->GetComponent<Rigidbody>()) {
    rb->isKinematic = false;
    // Moving the transform does not by itself stop the body: without these two lines the car could
    // carry its old speed and spin into the respawn.
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
  } else {
    log().Warning("Player Rigidbody not found for respawn physics reset.");
  }
  if (StuntsMissionManager* m = StuntsMissionManager::instance.get()) m->PostRespawnCleanup();
  else log().Error("StuntsMissionManager instance missing, cannot call PostRespawnCleanup!");
}

// Besides the checkpoints' looks this sets the expected checkpoint back to 0. It leaves
// lastCheckpointReachedIndex alone, so a full reset must also set that to -1, as
// SetupInitialPlayer does.
void ParkourMission::ResetCheckpointsVisuals() {
  nextCheckpointIndex = 0;
  for (auto& c : CheckPoints)
    if (CheckPoint_Stunts* cp = c.get()) cp->ResetCheckpoint();
}

}  // namespace tv
