/*
 * Builds a playable city in code and lets a test act as the player in it. The constructor only
 * prepares the store and registers the scenes; Start saves the chase choice and loads TestCity,
 * which runs Build and fills the pointers the helpers use. Those pointers are therefore null
 * before Start, and they belong to the city's scene, so they must not be used once another scene
 * has replaced it. Tests then write a speed on the dashboard, touch triggers with the car, and
 * read back the cash or the scene that was asked for.
 */
#pragma once
// A small city built in code: flat ground, the garage catalogue with one car, the city
// controller with its panels, groups and labels, the ad stand-in and the loader, on the game's
// 50 Hz physics step. Scenes the controller may load are empty.
#include <gtest/gtest.h>

#include <memory>

#include "game/ads/AdsManager.h"
#include "game/ads/NativeInterstitialController.h"
#include "game/city/Gameplay_Handler.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/garage/PlayerVehicle_Settings.h"
#include "game/flow/LoadingManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/CruiseControl.h"
#include "support/TempDir.h"
#include "support/TestStore.h"

namespace tv::test {

struct CityFixture : ::testing::Test, PhysicsScene {
  // Members are destroyed in reverse order, so the store goes before the directory it was given.
  TempDir dir;
  std::unique_ptr<Store> store;
  Gameplay_Handler* h = nullptr;
  Text* dash = nullptr;
  NativeInterstitialController* native = nullptr;
  int policeChase = 0;
  int panels = 3;
  // Build reads this when the scene loads, so like the two counts above it has to be changed
  // before Start.
  glm::vec3 spawnAt{0, 0.8f, 0};

  CityFixture() {
    engine.time().SetFixedDeltaTime(1.0f / 50.0f);
    store = ProvideTestStore(dir.path, engine);
    for (const char* name : {"MainMenu", "Gameplay_City", "Gameplay_Stunts", "Gameplay_Parking"})
      engine.scenes().Register(name, [](SceneBuild& b) { b.world.CreateObject("Loaded"); });
    // The builder captures the fixture and runs at load time, not here, which is why fields set
    // after construction still take effect.
    engine.scenes().Register("TestCity", [this](SceneBuild& b) { Build(b.world); });
  }

  // Builds and starts the city (call after setting `policeChase` / `panels`).
  void Start() {
    // The key is written before the load so that the city's components find it when they start.
    keys::Set(*store, keys::PoliceChaseGameplay, policeChase);
    engine.scenes().LoadScene("TestCity");
    // The switch is applied at once, so the two frames that follow already run in the city.
    engine.scenes().ApplyPendingSwitch();
    Frames(2);
  }

  GameObject* Obj(const std::string& name, bool active = true, GameObject* parent = nullptr) {
    GameObject* o = world.CreateObject(name, parent ? parent->transform() : nullptr);
    o->SetActive(active);
    return o;
  }
  Text* Label(const std::string& name) { return Obj(name)->AddComponent<Text>(); }
  // Gives the source a one-second tone to play and returns it, so the call can wrap AddComponent.
  static AudioSource* WithClip(AudioSource* s) {
    s->clip = AudioClip::Tone("tone", 440, 1);
    return s;
  }
  AudioSource* Source(const std::string& name) { return WithClip(Obj(name)->AddComponent<AudioSource>()); }

  // Obj creates in the fixture's own world while the vehicles go into w, so both must be the same
  // world.
  void Build(World& w) {
    Ground();
    Obj("AdsManager")->AddComponent<AdsManager>();
    Obj("LoadingManager")->AddComponent<LoadingManager>();
    native = Obj("NativeInterstitial")->AddComponent<NativeInterstitialController>();
    Obj("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
    VehicleBlueprint bp;
    bp.visuals = false;
    GameObject* carTemplate = BuildVehicle(w, bp, {0, 0, 0});
    carTemplate->AddComponent<PlayerVehicle_Settings>();
    // The template stays inactive, as it is only the catalogue's entry. The car a test drives is
    // the handler's currentPlayer.
    carTemplate->SetActive(false);
    auto* info = Obj("Data_Info_Handler")->AddComponent<Data_Info_Handler>();
    info->garageData = std::make_shared<GarageData>();
    info->garageData->Cars.emplace_back(carTemplate);
    dash = Label("Dashboard");

    GameObject* ho = Obj("GameplayHandler");
    // The references below are set after the component is added, so nothing that runs inside
    // AddComponent can rely on them.
    h = ho->AddComponent<Gameplay_Handler>();
    GameObject* spawn = Obj("PlayerSpawnPoint");
    spawn->transform()->SetPosition(spawnAt);
    h->PlayerSpawnPoint = spawn->transform();
    h->DashboardSpeedText = dash;
    h->PoliceChaseElements = Obj("PoliceChaseElements");
    h->SpeedCamerasParent = Obj("SpeedCamerasParent");
    h->PadestriansParent = Obj("PadestriansParent");
    h->TransficSpawner = Obj("TransficSpawner");
    h->TrafficSettings = Obj("TrafficSettings");
    h->MobileControls = Obj("MobileControls");
    h->EngineStart_Btn = Obj("EngineStart_Btn");
    // Panels and effects that the game has to bring up start inactive, so a test can see them
    // appear.
    h->PauseScreen = Obj("PauseScreen", false);
    h->SpeedCamSuccessPanel = Obj("SpeedCamSuccessPanel", false);
    h->FlashScreen = Obj("FlashScreen", false);
    h->SpeedCamFailedAnim = Obj("SpeedCamFailedAnim", false);
    h->SpeedCamRewardText = Label("SpeedCamRewardText");
    h->SpeedCamCurrentSpeedText = Label("SpeedCamCurrentSpeedText");
    h->SpeedCamRequiredSpeedText = Label("SpeedCamRequiredSpeedText");
    h->FlashAudio = Source("FlashAudio");
    h->SpeedCamSuccess_Sfx = Source("SpeedCamSuccess_Sfx");
    h->SpeedCamSuccess_Music = Source("SpeedCamSuccess_Music");
    h->GameplayMusic = Source("GameplayMusic");
    h->StreetFx = Source("StreetFx");
    h->DistanceTravelled_Text = Label("DistanceTravelled_Text");
    h->MenFx = {AudioClip::Tone("man", 120, 1)};
    h->WomenFx = {AudioClip::Tone("woman 1", 220, 1), AudioClip::Tone("woman 2", 260, 1)};
    // Each panel gets a timer label at the same index, so the two lists stay equally long, also
    // when panels is 0.
    for (int i = 0; i < panels; ++i) {
      h->newLevelsPanel.emplace_back(Obj("newLevelsPanel_" + std::to_string(i), false));
      h->panelTimerText.emplace_back(Label("panelTimerText_" + std::to_string(i)));
    }
    // One pursuer with its siren.
    GameObject* police = BuildVehicle(w, bp, {20, 0.8f, -30});
    // As a child of PoliceChaseElements the car, with its driver and siren, is active only while
    // that object is.
    police->transform()->SetParent(h->PoliceChaseElements->transform(), true);
    police->GetComponent<VehicleController>()->externalController = true;
    police->AddComponent<AIDriver>();
    WithClip(police->AddComponent<AudioSource>())->loop = true;
  }

  GameObject* car() const { return h->currentPlayer.get(); }
  // Needs a spawned player, as car() is null while the handler has none.
  Collider* carCollider() const { return car()->GetComponentInChildren<Collider>(); }
  // The dashboard as the player would read it, and the car's contact with a trigger.
  void Show(int kmh) { dash->text = std::to_string(kmh); }
  // The speed is written first and the trigger called directly, with no frame in between in which
  // the label could be updated from the real car.
  void Shown(int kmh, Component& trigger) {
    Show(kmh);
    trigger.OnTriggerEnter(*carCollider());
  }
  int Cash() { return keys::Get(*store, keys::TotalCash); }
  // Empty means that no load has been asked for. The text for a missing manager is not empty, so
  // it also ends the wait in SecondsUntilLoad.
  std::string loadRequested() { return LoadingManager::instance ? LoadingManager::instance->SceneName : "(city gone)"; }
  // Runs frames until a scene load is asked for (the city is still there then), at most
  // `seconds`; the seconds it took.
  double SecondsUntilLoad(double seconds) {
    int frames = 0;
    // A limit of 2.5 s allows 150 frames. If nothing is requested the limit itself comes back, so
    // a caller has to check loadRequested() to tell a late load from none.
    while (loadRequested().empty() && frames < seconds * 60) {
      Frames(1);
      ++frames;
    }
    return frames / 60.0;
  }
};

}  // namespace tv::test
