/*
 * Builds a small parking world for tests and gives them shortcuts to read and steer it. The
 * constructor makes what exists before the scene, and Start() then wires the controller while its
 * object is inactive, adds the missions and activates it last. From there the car, the current bay
 * and the completion state are all read through that controller, so the helpers follow whichever
 * mission it picked. Tests move the car with PutCar and then run frames, which lets physics report
 * trigger entries and exits to the bay's components.
 */
#pragma once
// A parking scene built in code: ground, the controller with its screens, a row of missions
// (each with a start point, an arrow and a bay of triggers), the garage with one car, the ad
// coordinator and the loader. Store keys are set before Start() creates the controller.
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/parking/ParkingManager.h"
#include "game/parking/ParkingMission_Handler.h"
#include "game/parking/ParkingOuterTrigger.h"
#include "game/parking/ParkingTrigger.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "game/parking/TriggerFrontBack.h"
#include "game/flow/LoadingManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/physics.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/vehicle.h"
#include "support/GameFixture.h"

namespace tv::test {

struct ParkingFixture : GameFixture {
  PhysicsWorld physics{t.engine};
  Parking_Missions_Manager* manager = nullptr;
  GameObject* managerObject = nullptr;
  GameObject* carTemplate = nullptr;
  LoadingManager* loader = nullptr;
  struct Bay {
    GameObject* mission = nullptr;
    ParkingMission_Handler* handler = nullptr;
    ParkingOuterTrigger* outer = nullptr;
    ParkingManager* record = nullptr;
    glm::vec3 centre{0};
  };
  // Filled by Start() in mission order, so an index here is also the index in the controller's
  // Missions. The pointers refer to objects of the world and own nothing.
  std::vector<Bay> bays;
  // Bays sit 20 m apart along +X, each 2.6 m wide and 5.4 m long along Z; the car starts 12 m
  // south of its bay, facing it.
  static constexpr float kSpacing = 20;

  ParkingFixture() {
    t.engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    GameObject* g = world.CreateObject("Ground");
    // The box is 2 m high with its centre at -1, so its top lies at y = 0, the level from which
    // the other heights are measured. It reaches 1000 m to each side, well past the last of 25
    // bays at x = 480.
    g->transform()->SetLocalPosition({0, -1, 0});
    g->AddComponent<BoxCollider>()->size = {2000, 2, 400};
    world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    GameObject* lm = world.CreateObject("LoadingManager");
    loader = lm->AddComponent<LoadingManager>();
    // The garage: one car template, parked and hidden as the catalogue keeps its cars.
    auto* info = world.CreateObject("Data_Info_Handler")->AddComponent<Data_Info_Handler>();
    info->garageData = std::make_shared<GarageData>();
    VehicleBlueprint bp;
    bp.visuals = false;
    carTemplate = BuildVehicle(world, bp, {0, -50, 0});
    carTemplate->SetActive(false);
    auto* record = carTemplate->AddComponent<VehicleDataManager>();
    record->data = std::make_shared<VehicleData>();
    // Far from the 40 that the scene start test expects as maxSpeed, so the two values cannot be
    // confused.
    record->data->TopSpeed = 250;
    info->garageData->Cars.emplace_back(carTemplate);
    world.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
  }

  GameObject* Ui(const char* name, bool active = true) {
    GameObject* o = world.CreateObject(name);
    o->SetActive(active);
    return o;
  }

  // Builds the controller and `missions` missions, then shows the scene: call after the keys.
  void Start(int missions = 25) {
    managerObject = world.CreateObject("Parking_Missions_Manager");
    // Inactive until every field and the mission list are filled; activating it earlier would let
    // the controller start on empty references.
    managerObject->SetActive(false);
    manager = managerObject->AddComponent<Parking_Missions_Manager>();
    auto& m = *manager;
    // These screens must begin hidden: complete() reads this one's active flag and would otherwise
    // report a finished mission from the first frame.
    m.MissionCompleteScreen = Ui("MissionCompleteScreen", false);
    m.VictoryEffects = Ui("VictoryEffects", false);
    m.PauseScreen = Ui("PauseScreen", false);
    m.PlayerControls = Ui("PlayerControls");
    m.EngineStart_Btn = Ui("EngineStart_Btn");
    // All seven buttons begin active, so a test sees exactly which ones the controller switches
    // off. The first pair names its type because the plain braces after it cannot be deduced.
    for (auto [field, name] : {std::pair{&m.NextBtn, "NextBtn"}, {&m.ContinueBtn, "ContinueBtn"}, {&m.HomeBtn, "HomeBtn"},
                               {&m.Continuebtn_fail, "Continuebtn_fail"}, {&m.Homebtn_fail, "Homebtn_fail"},
                               {&m.Continuebtn_pause, "Continuebtn_pause"}, {&m.Homebtn_Pause, "Homebtn_Pause"}})
      *field = Ui(name);
    auto* fill = Ui("ParkingFillEffect")->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    // Not 0, so a missing reset shows: at about 0.3 a second, a fill that began at 0.5 would
    // complete after some 1.7 s instead of 3.33 s.
    fill->fillAmount = 0.5f;
    m.ParkingFillEffect = fill;
    m.Cash_Reward_Txt = Ui("Cash_Reward_Txt")->AddComponent<Text>();
    m.Diamond_Reward_Txt = Ui("Diamond_Reward_Txt")->AddComponent<Text>();
    auto tune = AudioClip::Tone("Tune", 440, 1);
    for (auto [field, name] : {std::pair{&m.GameplayMusic, "GameplayMusic"}, {&m.ParkingTune, "ParkingTune"},
                               {&m.FinishPoint_Music, "FinishPoint_Music"}}) {
      *field = Ui(name)->AddComponent<AudioSource>();
      (*field)->clip = tune;
      (*field)->loop = true;
    }
    GameObject* rig = Ui("PlayerCamera");
    m.PlayerCamera = rig->AddComponent<VehicleCamera>();
    for (int i = 0; i < missions; ++i) bays.push_back(MakeMission(i));
    for (auto& b : bays) m.Missions.emplace_back(b.mission);
    managerObject->SetActive(true);
    t.Frames(2);
  }

  // Builds one inactive mission and returns its parts; adding it to bays and Missions is left to
  // the caller. The manager must already be set, because the bay's record takes a copy of that
  // pointer.
  Bay MakeMission(int i) {
    Bay b;
    b.centre = {i * kSpacing, 0, 0};
    b.mission = world.CreateObject("Missions_" + std::to_string(i));
    b.mission->SetActive(false);
    b.handler = b.mission->AddComponent<ParkingMission_Handler>();
    // Rewards differ between neighbouring missions, so paying the wrong one shows. Mission 4 gives
    // 100 + 4 = 104 cash and 1 + 4 % 3 = 2 diamonds.
    b.handler->MissionCompleteReward_Cash = 100 + i;
    b.handler->MissionCompleteReward_Diamond = 1 + i % 3;
    GameObject* start = world.CreateObject("MissionStartPosition", b.mission->transform());
    start->transform()->SetLocalPosition(b.centre + glm::vec3(0, 0.6f, -12));
    b.handler->MissionStartPosition = start->transform();
    GameObject* arrow = world.CreateObject("Arrow_3D", b.mission->transform());
    arrow->transform()->SetLocalPosition(b.centre + glm::vec3(0, 3, 0));
    auto* bob = arrow->AddComponent<TweenAnimation>();
    bob->kind = TweenAnimation::Kind::LocalMove;
    bob->from = glm::vec4(b.centre + glm::vec3(0, 3, 0), 0);
    bob->to = glm::vec4(b.centre + glm::vec3(0, 3.5f, 0), 0);
    bob->loops = -1;
    b.handler->Arrow_3D = arrow;
    GameObject* bay = world.CreateObject("ParkingBay", b.mission->transform());
    bay->transform()->SetLocalPosition(b.centre);
    b.record = bay->AddComponent<ParkingManager>();
    b.record->manager = manager;
    GameObject* outer = world.CreateObject("ParkingOuterTrigger", bay->transform());
    auto* box = outer->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Smaller than the 1.8 x 4.2 m car, and it reacts to touch, not to full cover: along Z the car
    // counts while its centre is within 0.8 + 2.1 = 2.9 m of the bay's.
    box->size = {1.2f, 1.2f, 1.6f};
    box->center = {0, 0.6f, 0};
    b.outer = outer->AddComponent<ParkingOuterTrigger>();
    // Corners 1..4 (front left, front right, back right, back left), then the two ends.
    const glm::vec2 corners[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int c = 0; c < 4; ++c) {
      GameObject* o = world.CreateObject("ParkingTrigger_" + std::to_string(c + 1), bay->transform());
      // Corner 1 lands at (-0.8, 0.6, 1.9). Each cube reaches 2.05 m along Z, just inside the
      // car's half length of 2.1 m, so a centred car touches all four; one 2.5 m forward starts at
      // z = 0.4 and leaves the back pair.
      o->transform()->SetLocalPosition({corners[c].x * 0.8f, 0.6f, corners[c].y * 1.9f});
      auto* cb = o->AddComponent<BoxCollider>();
      cb->isTrigger = true;
      cb->size = glm::vec3(0.3f);
      auto* pt = o->AddComponent<ParkingTrigger>();
      pt->tNum = c + 1;
      pt->tManager = b.record;
    }
    for (auto [name, z, type] : {std::tuple{"TriggerFront", 1.95f, TriggerFrontBack::TriggerType::Front},
                                 {"TriggerBack", -1.95f, TriggerFrontBack::TriggerType::Back}}) {
      GameObject* o = world.CreateObject(name, bay->transform());
      o->transform()->SetLocalPosition({0, 0.6f, z});
      auto* cb = o->AddComponent<BoxCollider>();
      cb->isTrigger = true;
      cb->size = {1.6f, 0.6f, 0.3f};
      auto* fb = o->AddComponent<TriggerFrontBack>();
      fb->manager = b.record;
      fb->triggerType = type;
    }
    return b;
  }

  // Null before Start() and also when the controller spawned no car, so body() and controller()
  // check it first. The helpers from fill() to bay(), apart from active(), need a wired
  // controller.
  GameObject* car() const { return manager ? manager->currentPlayer.get() : nullptr; }
  Rigidbody* body() const { return car() ? car()->GetComponent<Rigidbody>() : nullptr; }
  VehicleController* controller() const { return car() ? car()->GetComponent<VehicleController>() : nullptr; }
  float fill() const { return manager->ParkingFillEffect->fillAmount; }
  bool complete() const { return manager->MissionCompleteScreen->activeSelf(); }
  bool active(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
  const Bay& bay() const { return bays[manager->missionIndex()]; }

  // Teleports the car, standing, to `offset` from the current bay's centre (0: parked in it).
  void PutCar(glm::vec3 offset) {
    // Same height above the ground as the mission's start point. There must be a car, and triggers
    // notice the move only when frames run afterwards.
    glm::vec3 p = bay().centre + offset + glm::vec3(0, 0.6f, 0);
    car()->transform()->SetPosition(p);
    car()->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    // Moving the transform does not stop the body; without these two lines a driven car would
    // carry its old motion on from the new place.
    body()->SetVelocity(glm::vec3(0));
    body()->SetAngularVelocity(glm::vec3(0));
  }
  int Key(const keys::IntKey& k) { return keys::Get(*store, k); }
  void Set(const keys::IntKey& k, int v) { keys::Set(*store, k, v); }
};

}  // namespace tv::test
