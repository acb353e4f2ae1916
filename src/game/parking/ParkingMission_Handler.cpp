/*
 * Puts the player's car into a parking mission. On start it writes the rewards to the labels, then
 * creates the chosen car, places it, tags it and hands it to Parking_Missions_Manager. That
 * manager must already have set its instance, or no car appears. The car is left with a dead
 * engine until StartVehicleEngine runs.
 */
#include "game/parking/ParkingMission_Handler.h"

#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

namespace {
// The bay triggers react to the player's colliders by this tag, wherever on the car they sit.
void TagTree(Transform* t, const char* tag) {
  // SetTag reaches one object only, so the walk goes down through the children as well.
  t->gameObject()->SetTag(tag);
  for (Transform* c : t->children()) TagTree(c, tag);
}
}  // namespace

void ParkingMission_Handler::RegisterOperations() {
  Field("MissionStartPosition", &ParkingMission_Handler::MissionStartPosition);
  Field("Arrow_3D", &ParkingMission_Handler::Arrow_3D);
  Field("MissionCompleteReward_Cash", &ParkingMission_Handler::MissionCompleteReward_Cash);
  Field("MissionCompleteReward_Diamond", &ParkingMission_Handler::MissionCompleteReward_Diamond);
  Op("InstantiatePlayer", &ParkingMission_Handler::InstantiatePlayer);
}

void ParkingMission_Handler::OnStart() {
  SetInstance(instance);
  if (Parking_Missions_Manager* m = Parking_Missions_Manager::instance.get()) {
    if (Text* t = m->Cash_Reward_Txt.get()) t->text = std::to_string(MissionCompleteReward_Cash);
    if (Text* t = m->Diamond_Reward_Txt.get()) t->text = std::to_string(MissionCompleteReward_Diamond);
  }
  InstantiatePlayer();
}

void ParkingMission_Handler::InstantiatePlayer() {
  Parking_Missions_Manager* manager = Parking_Missions_Manager::instance.get();
  if (!manager) {
    log().Error("ParkingMission_Handler: no Parking_Missions_Manager; no car is spawned");
    return;
  }
  Data_Info_Handler* info = Data_Info_Handler::instance.get();
  if (!info || !info->garageData || info->garageData->Cars.empty()) {
    log().Error("ParkingMission_Handler: no garage catalogue; no car to drive");
    return;
  }
  const auto& cars = info->garageData->Cars;
  Store& store = ProgressStore(engine());
  int index = keys::Get(store, keys::PlayerVehicleID);
  // The stored number may not fit the catalogue: with 10 cars, a stored 12 or -1 gives car 0, and
  // so does an empty slot.
  if (index < 0 || index >= int(cars.size()) || !cars[index]) {
    log().Warningf("ParkingMission_Handler: PlayerVehicleID {} is not a car of the catalogue; driving car 0", index);
    index = 0;
  }
  // Car 0 can be an empty slot too; then nothing is spawned and currentPlayer stays as it was.
  if (!cars[index]) return;
  GameObject* car = world().Instantiate(*cars[index]);
  // The car is moved before it is switched on, so it becomes active at the mission's start.
  // Without a start position it stays where it was created.
  if (Transform* start = MissionStartPosition.get()) {
    car->transform()->SetPosition(start->position());
    car->transform()->SetRotation(start->rotation());
  }
  car->SetActive(true);
  TagTree(car->transform(), "Player");
  manager->currentPlayer = car;
  if (auto* vc = car->GetComponent<VehicleController>()) {
    vc->SetParked(false);
    vc->speedText = manager->DashboardSpeedText;
    // The car waits for the engine-start button.
    if (auto* vsm = VehicleSceneManager::instance.get()) vsm->RegisterPlayerVehicle(vc, false, false);
    // StartVehicleEngine later gives control back and starts the engine.
    vc->canControl = false;
    vc->KillEngine();
    if (VehicleCamera* cam = manager->PlayerCamera.get()) cam->playerCar = vc;
  }
  // Has to come after currentPlayer is set, because the manager takes the car from there to find
  // its controller and handling.
  manager->UpdateVehicle_Physics();
}

}  // namespace tv
