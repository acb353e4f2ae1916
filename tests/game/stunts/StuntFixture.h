/*
 * Builds a playable stunt scene in memory and gives tests the means to drive it. Build wires the
 * screens, sounds, clock, car and course together in one batch, and Start then runs the frames in
 * which the game spawns the player's car. From there a test moves the car with Place, Steps and
 * Drive and reads the results through the manager, the clock and the store. Settings such as
 * checkpointCount and carVisuals are read during Build, so they must be changed before it, while
 * car, vc and body need a spawned car and so come after Start.
 */
#pragma once
// A small stunt scene for component tests: the controller with its screens and sounds, the
// clock, a garage of one car, and a straight course along +Z built as a template: start points,
// checkpoints every 30 m, a finish, a failure volume beside the track.
#include <memory>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/data/Data_Info_Handler.h"
#include "game/flow/LoadingManager.h"
#include "game/stunts/FinishPoint_Parkour.h"
#include "game/stunts/ParkourMission.h"
#include "game/stunts/StuntGhost.h"
#include "game/stunts/StuntsMissionManager.h"
#include "game/city/TimeManager.h"
#include "game/stunts/StarReveal.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/physics/physics.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/VehicleBuilder.h"
#include "support/AudioProbe.h"
#include "support/GameFixture.h"

namespace tv::test {

struct StuntFixture : GameFixture {
  PhysicsWorld physics{t.engine};
  AudioProbe audio{t.engine};
  StuntsMissionManager* m = nullptr;
  TimeManager* clock = nullptr;
  GameObject* courseTemplate = nullptr;
  // Shared with the scene's data handler, so a test can still change the list of cars between
  // Build and the first frame.
  std::shared_ptr<GarageData> garage = std::make_shared<GarageData>();
  // This also places the finish, which sits one 30 m interval after the last checkpoint: three
  // checkpoints at z = 30, 60 and 90 give a finish at z = 120.
  int checkpointCount = 3;
  bool carVisuals = false;  // meshes on the garage's car, for tests of what is drawn
  DataFolder folder{dir.path};
  Input input;

  StuntFixture() {
    t.engine.Provide<Input>(&input);
    t.engine.AddSystem(&input);
    t.engine.Provide<DataFolder>(&folder);
    t.engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    // The exits of the stunt scene load these by name. Empty builders let such a load go through
    // without bringing in the real scenes.
    for (const char* name : {"MainMenu", "Gameplay_City", "Gameplay_Parking", "Gameplay_Stunts"})
      t.engine.scenes().Register(name, [](SceneBuild&) {});
  }

  GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = world.CreateObject(name, parent ? parent->transform() : nullptr);
    o->SetActive(active);
    return o;
  }
  std::shared_ptr<AudioClip> tone = AudioClip::Tone("tone", 440, 5);
  // With an object given, the source goes on that object and the name is not used; otherwise a new
  // root object with that name is made for it.
  AudioSource* Sound(const std::string& name, GameObject* on = nullptr) {
    auto* a = (on ? on : Obj(name))->AddComponent<AudioSource>();
    a->clip = tone;
    return a;
  }
  // The position is local to the parent. For parts of the course it is therefore relative to the
  // course root, which stands at its default place.
  GameObject* Trigger(const std::string& name, GameObject* parent, glm::vec3 pos, glm::vec3 size) {
    GameObject* o = Obj(name, parent);
    o->transform()->SetLocalPosition(pos);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
  }

  // The car is switched off right after it is built, because it serves as the garage's template
  // and the player drives the car that the manager spawns.
  GameObject* CarTemplate(const std::string& name) {
    VehicleBlueprint bp;
    bp.name = name;
    bp.visuals = carVisuals;
    GameObject* car = BuildVehicle(world, bp, {0, 0, 0});
    car->SetActive(false);
    return car;
  }

  // Builds everything; `extra` runs inside the same batch before any hook.
  template <class F>
  void Build(F extra) {
    // The batch lasts until the end of this function, so components added early, such as the
    // manager, find their references filled in when their hooks run.
    World::Batch batch(world);
    Obj("AdsManager")->AddComponent<AdsManager>();
    GameObject* canvas = Obj("Canvas");
    auto* loader = Obj("LoadingManager", canvas)->AddComponent<LoadingManager>();
    loader->sliderBar = Obj("sliderBar", canvas)->AddComponent<Slider>();
    GameObject* ground = Obj("Ground");
    ground->transform()->SetLocalPosition({0, 0, 200});
    auto* mc = ground->AddComponent<MeshCollider>();
    mc->sharedMesh = Mesh::Plane(60, 600);
    // A test that has put its own cars into the garage before Build keeps them.
    if (garage->Cars.empty()) garage->Cars.push_back(CarTemplate("Car0"));
    auto* data = Obj("Data_Info_Handler")->AddComponent<Data_Info_Handler>();
    data->garageData = garage;

    m = Obj("StuntsMissionManager")->AddComponent<StuntsMissionManager>();
    Obj("StuntGhost")->AddComponent<StuntGhost>();
    // Each row gives an object's name, the manager field to fill and whether the object starts
    // active. PlayerControls starts active although the tests expect it hidden after Start, so
    // hiding it is left to the manager's own set-up.
    for (auto [name, field, on] :
         {std::tuple{"PlayerControls", &m->PlayerControls, true}, {"MissionCompleteScreen", &m->MissionCompleteScreen, false},
          {"MissionFailedScreen", &m->MissionFailedScreen, false}, {"EngineStart_Btn", &m->EngineStart_Btn, true},
          {"NextBtn", &m->NextBtn, true}, {"PauseScreen", &m->PauseScreen, false}, {"ContinueBtn", &m->ContinueBtn, true},
          {"Homebtn", &m->Homebtn, true}, {"Continuebtn_fail", &m->Continuebtn_fail, true},
          {"Homebtn_fail", &m->Homebtn_fail, true}, {"Continuebtn_pause", &m->Continuebtn_pause, true},
          {"Homebtn_Pause", &m->Homebtn_Pause, true}, {"VictoryEffects", &m->VictoryEffects, false}})
      *field = Obj(name, canvas, on);
    m->Cash_Reward_Txt = Obj("Cash_Reward_Txt", canvas)->AddComponent<Text>();
    m->Diamond_Reward_Txt = Obj("Diamond_Reward_Txt", canvas)->AddComponent<Text>();
    m->EngineStart = Sound("EngineStart");
    m->GameplayMusic = Sound("GameplayMusic");
    m->FinishPoint_Horn = Sound("FinishPoint_Horn");
    m->FinishPoint_Music = Sound("FinishPoint_Music");
    m->FailedAudio = Sound("FailedAudio");

    clock = Obj("TimeManager", canvas)->AddComponent<TimeManager>();
    clock->TimerUI = Obj("TimerUI", canvas);
    // The digits hang under TimerUI, so switching that one object off at the finish hides them as
    // well.
    clock->minuteTxt = Obj("minuteTxt", clock->TimerUI.get())->AddComponent<Text>();
    clock->secondTxt = Obj("secondTxt", clock->TimerUI.get())->AddComponent<Text>();
    // The reveal is a child of the completion screen, which starts inactive, so the stars can
    // begin to appear only once that screen is shown.
    auto* fx = Obj("StarFx", m->MissionCompleteScreen.get())->AddComponent<StarReveal>();
    for (int i = 0; i < 3; ++i) fx->Stars.push_back(Obj("Star_" + std::to_string(i), fx->gameObject(), false));
    clock->starFx = fx->gameObject();

    courseTemplate = Obj("Course", nullptr, false);
    auto* course = courseTemplate->AddComponent<ParkourMission>();
    GameObject* start = Obj("MissionStartPosition", courseTemplate);
    start->transform()->SetLocalPosition({0, 0.8f, 0});
    GameObject* second = Obj("MissionStartPositionSec", courseTemplate);
    // A retry with no checkpoint passed returns here and not to the first start. The 5 m between
    // the two lets a test tell a respawn from the first spawn.
    second->transform()->SetLocalPosition({0, 0.8f, 5});
    course->MissionStartPosition = start->transform();
    course->MissionStartPositionSec = second->transform();
    course->MissionCompleteReward_Cash = 500;
    course->MissionCompleteReward_Diamond = 2;
    for (int i = 0; i < checkpointCount; ++i) {
      // The box is 20 wide, 6 high and 2 deep around its centre, so checkpoint 0 covers z from 29
      // to 31.
      GameObject* c = Trigger("CheckPoint_" + std::to_string(i), courseTemplate, {0, 1, 30.0f * (i + 1)}, {20, 6, 2});
      auto* cp = c->AddComponent<CheckPoint_Stunts>();
      cp->Checkpoint_Visual = Obj("Marker", c);
      cp->distance = Obj("Distance_" + std::to_string(i), canvas)->AddComponent<Text>();
      // The source sits on the checkpoint's own object and is not assigned to a field here; the
      // checkpoint picks it up as its checkpointAudio.
      Sound("", c);
      course->CheckPoints.push_back(cp);
    }
    Trigger("FinishPoint", courseTemplate, {0, 1, 30.0f * (checkpointCount + 1)}, {20, 6, 2})
        ->AddComponent<FinishPoint_Parkour>();
    GameObject* fail = Trigger("FailTrigger_0", courseTemplate, {60, 0, 0}, {20, 4, 20});
    // The course starts out pointing at the first volume. The other two are not registered with
    // it, which lets a test check that the course follows whichever volume fired.
    course->levelFailTrigger = fail->AddComponent<StuntsLevelFailed_Trigger>();
    GameObject* fail2 = Trigger("FailTrigger_1", courseTemplate, {-60, 0, 0}, {20, 4, 20});
    fail2->AddComponent<StuntsLevelFailed_Trigger>();
    // This one lies across the track behind the start, from z = -22 to -18, and catches a car that
    // reverses.
    Trigger("FailTrigger_2", courseTemplate, {0, 0, -20}, {20, 4, 4})->AddComponent<StuntsLevelFailed_Trigger>();
    m->Missions.push_back(courseTemplate);
    // Running last, the test's own step can replace anything built above, for example clear a
    // course or add more of them.
    extra();
  }
  void Build() { Build([] {}); }

  // Builds the scene and runs the frames up to the player's set-up.
  void Start() {
    // A test that needs its own Build calls it first, and Start then leaves that scene as it is.
    if (!m) Build();
    t.Frames(4);
  }

  // This is the running course, not courseTemplate. Progress such as nextCheckpointIndex has to be
  // read and changed here.
  ParkourMission* course() const { return ParkourMission::instance.get(); }
  GameObject* car() const { return m->currentPlayer.get(); }
  VehicleController* vc() const { return car()->GetComponent<VehicleController>(); }
  Rigidbody* body() const { return car()->GetComponent<Rigidbody>(); }
  GameObject* Named(const std::string& name) const { return world.Find(name); }
  // Puts the car `metres` before the named object, facing +Z, at rest.
  void Place(const std::string& name, float metres) {
    // Height 0.8 matches the start points. With checkpoint 0 at z = 30, a distance of 6 puts the
    // car at z = 24. The quaternion takes w first, so it is no rotation at all.
    glm::vec3 p = Named(name)->transform()->position();
    car()->transform()->SetPosition({p.x, 0.8f, p.z - metres});
    car()->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    body()->SetVelocity({0, 0, 0});
    body()->SetAngularVelocity({0, 0, 0});
  }
  // Steps of the 50 Hz physics (5 for every 6 frames of the 60 Hz clock).
  void Steps(int n) {
    // Counting the physics' own steps makes the result independent of how frames and steps line
    // up. The loop needs a running simulation, since it ends only when the step count moves.
    int64_t target = physics.stepCount() + n;
    while (physics.stepCount() < target) t.Frames(1);
  }
  // The player's throttle axis (the car's recorder reads the axes every step).
  void Drive(float throttle, float seconds) {
    // The override stays set after this returns, so later Steps keep the same throttle until
    // another value is given. Tests let go of the pedal with Drive(0, ...).
    input.SetAxisOverride("Throttle", throttle);
    // Adding a half rounds to the nearest step instead of cutting off: 0.2 s is 10 steps even if
    // the product falls just under 10.
    Steps(int(seconds * 50 + 0.5f));
  }
};

}  // namespace tv::test
