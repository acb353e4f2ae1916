/*
 * Runs one parking mission from its stored index to its payout. OnCreate picks the index and the
 * set of buttons, OnStart shows the mission object, and ParkingMission_Handler then hands over the
 * car through currentPlayer and UpdateVehicle_Physics. ParkingOuterTrigger raises and drops
 * StartFilling; while it is up, OnFrame fills the image, and a full image leads to LevelComplete.
 * The button methods pause the game, pay a bonus or change the scene. What must outlast the scene
 * goes through the progress store, which the next manager reads again.
 */
#include "game/parking/Parking_Missions_Manager.h"

#include "game/ads/AdsManager.h"
#include "game/city/VehicleHandling.h"
#include "game/data/Economy.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/garage/PlayerVehicleSttings.h"
#include "game/parking/ParkingMission_Handler.h"
#include "game/flow/ModeLaunch.h"
#include "game/shell/SSTools.h"
#include "game/flow/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

namespace {
// These helpers skip an unset reference, so a scene may leave out a button, screen or sound
// without each caller testing for it.
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
void Play(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Play();
}
void Stop(const Ref<AudioSource>& s) {
  if (AudioSource* a = s.get()) a->Stop();
}
}  // namespace

void Parking_Missions_Manager::RegisterOperations() {
  Field("Missions", &Parking_Missions_Manager::Missions);
  Field("VictoryEffects", &Parking_Missions_Manager::VictoryEffects);
  Field("PlayerCamera", &Parking_Missions_Manager::PlayerCamera);
  Field("StartFilling", &Parking_Missions_Manager::StartFilling);
  Field("parkingTrigger", &Parking_Missions_Manager::parkingTrigger);
  Field("currentPlayer", &Parking_Missions_Manager::currentPlayer);
  Field("PlayerControls", &Parking_Missions_Manager::PlayerControls);
  Field("MissionCompleteScreen", &Parking_Missions_Manager::MissionCompleteScreen);
  Field("EngineStart_Btn", &Parking_Missions_Manager::EngineStart_Btn);
  Field("NextBtn", &Parking_Missions_Manager::NextBtn);
  Field("ContinueBtn", &Parking_Missions_Manager::ContinueBtn);
  Field("HomeBtn", &Parking_Missions_Manager::HomeBtn);
  Field("Continuebtn_fail", &Parking_Missions_Manager::Continuebtn_fail);
  Field("Homebtn_fail", &Parking_Missions_Manager::Homebtn_fail);
  Field("Continuebtn_pause", &Parking_Missions_Manager::Continuebtn_pause);
  Field("Homebtn_Pause", &Parking_Missions_Manager::Homebtn_Pause);
  Field("PauseScreen", &Parking_Missions_Manager::PauseScreen);
  Field("ParkingFillEffect", &Parking_Missions_Manager::ParkingFillEffect);
  Field("Cash_Reward_Txt", &Parking_Missions_Manager::Cash_Reward_Txt);
  Field("Diamond_Reward_Txt", &Parking_Missions_Manager::Diamond_Reward_Txt);
  Field("GameplayMusic", &Parking_Missions_Manager::GameplayMusic);
  Field("ParkingTune", &Parking_Missions_Manager::ParkingTune);
  Field("FinishPoint_Music", &Parking_Missions_Manager::FinishPoint_Music);
  Field("car_Controller", &Parking_Missions_Manager::car_Controller);
  Field("DashboardSpeedText", &Parking_Missions_Manager::DashboardSpeedText);

  Op("StartVehicleEngine", &Parking_Missions_Manager::StartVehicleEngine);
  Op("LevelComplete", &Parking_Missions_Manager::LevelComplete);
  Op("Pause", &Parking_Missions_Manager::Pause);
  Op("Resume", &Parking_Missions_Manager::Resume);
  Op("Next", &Parking_Missions_Manager::Next);
  Op("Restart", &Parking_Missions_Manager::Restart);
  Op("Home", &Parking_Missions_Manager::Home);
  Op("ContinueBtnFn", &Parking_Missions_Manager::ContinueBtnFn);
  Op("RewardedVideo", &Parking_Missions_Manager::RewardedVideo);
  Op("EnableReward", &Parking_Missions_Manager::EnableReward);
  Op("ApplyNOS", &Parking_Missions_Manager::ApplyNOS);
  // The bound name leads to the version that takes an object's name, since a binding has no object
  // pointer to pass.
  Op("PlayAnimations", &Parking_Missions_Manager::PlayAnimationsOf);
  Op("CinematicCamSettings", &Parking_Missions_Manager::CinematicCamSettings);
  Op("UpdateVehicle_Physics", &Parking_Missions_Manager::UpdateVehicle_Physics);
}

int Parking_Missions_Manager::ReadMissionIndex() {
  Store& store = ProgressStore(engine());
  int i = keys::Get(store, keys::CurrentSelectedParkingEvent);
  // The level list and the city only store missions that exist; anything else plays the first.
  if (i < 0 || i > kLastMission || i >= int(Missions.size())) {
    // With 10 entries in Missions a stored 12 ends up here, as do -1 and 25. An empty list gives 0
    // too, and OnStart then finds no mission.
    log().Warningf("Parking_Missions_Manager: CurrentSelectedParkingEvent {} is not a mission; playing mission 0", i);
    i = 0;
  }
  return i;
}

void Parking_Missions_Manager::OnCreate() {
  // Read once and kept, so a later write to the store, such as the one in Next, does not change
  // which mission this scene pays and records.
  missionIndex_ = ReadMissionIndex();
  Store& store = ProgressStore(engine());
  int route = keys::Get(store, keys::GamePlayToParking);
  // The last mission gets the continue buttons whatever the route: route 0 with mission 24 shows
  // them, while route 0 with mission 3 shows the home set.
  bool continueSet = route == 1 || missionIndex_ == kLastMission;
  if (!continueSet && route != 0) return;  // any other stored value leaves the scene's set
  Show(ContinueBtn, continueSet);
  Show(Continuebtn_fail, continueSet);
  Show(Continuebtn_pause, continueSet);
  Show(NextBtn, !continueSet);
  Show(HomeBtn, !continueSet);
  Show(Homebtn_fail, !continueSet);
  Show(Homebtn_Pause, !continueSet);
}

void Parking_Missions_Manager::OnStart() {
  // The instance must be set before the mission is activated below, because ParkingMission_Handler
  // looks it up on start and spawns no car without it.
  SetInstance(instance);
  if (Image* fill = ParkingFillEffect.get()) fill->SetEnabled(false);
  Show(PlayerControls, false);
  int i = missionIndex_;
  GameObject* mission = i < int(Missions.size()) ? Missions[i].get() : nullptr;
  if (!mission) {
    // A mission whose file did not load: nothing to drive, but the pause screen leads home.
    log().Errorf("Parking_Missions_Manager: mission {} is missing; only the way home is left", i);
    Show(EngineStart_Btn, false);
    Show(PauseScreen, true);
    return;
  }
  mission->SetActive(true);
  PlayAnimations(mission);
  Show(NextBtn, i < int(Missions.size()) - 1);
}

void Parking_Missions_Manager::OnFrame() {
  if (!StartFilling) return;
  // The progress lives in the image itself, so without an image the bay cannot fill.
  Image* fill = ParkingFillEffect.get();
  if (!fill) return;
  // At a frame time of 0.02 s each frame adds 0.006, so a full bay takes about 167 frames.
  fill->fillAmount += kFillPerSecond * time().deltaTime();
  if (fill->fillAmount < 1) return;
  fill->fillAmount = 1;
  // The bay's box and the flag are switched off before the payout, so the next frame neither fills
  // nor pays again.
  if (BoxCollider* bay = parkingTrigger.get()) bay->SetEnabled(false);
  StartFilling = false;
  LevelComplete();
}

// Ends the waiting state in which InstantiatePlayer left the car. It relies on car_Controller,
// which UpdateVehicle_Physics sets; when that is null the controls still appear, but no engine
// starts.
void Parking_Missions_Manager::StartVehicleEngine() {
  Show(PlayerControls, true);
  Show(EngineStart_Btn, false);
  if (VehicleController* vc = car_Controller.get()) {
    vc->StartEngine();
    vc->canControl = true;
    if (auto* vsm = VehicleSceneManager::instance.get()) vsm->RegisterPlayerVehicle(vc, true, true);
  }
}

// Freezes the car, pays the reward, shows the end screen and records the progress. Each call pays
// once, which is why OnFrame drops StartFilling before calling it.
void Parking_Missions_Manager::LevelComplete() {
  // A kinematic body no longer reacts to forces, so the car stays where it was parked.
  if (GameObject* car = currentPlayer.get())
    if (auto* rb = car->GetComponent<Rigidbody>()) rb->isKinematic = true;
  if (Image* fill = ParkingFillEffect.get()) fill->SetEnabled(false);
  Play(FinishPoint_Music);
  if (VehicleCamera* cam = PlayerCamera.get()) cam->StartAnimationView();
  ParkingMission_Handler* mission = ParkingMission_Handler::instance.get();
  // Without a handler the reward is 0, but the mission is still recorded as done.
  int cash = mission ? mission->MissionCompleteReward_Cash : 0;
  int diamonds = mission ? mission->MissionCompleteReward_Diamond : 0;
  Store& store = ProgressStore(engine());
  Earn(store, keys::TotalCash, cash);
  Earn(store, keys::TotalDiamond, diamonds);
  if (Text* t = Cash_Reward_Txt.get()) t->text = std::to_string(cash);
  if (Text* t = Diamond_Reward_Txt.get()) t->text = std::to_string(diamonds);
  Show(MissionCompleteScreen, true);
  Show(VictoryEffects, true);
  Show(PlayerControls, false);
  Stop(ParkingTune);
  // Only the newest open mission, played on route 0, opens another: with 5 stored, finishing
  // mission 5 stores 6, while replaying mission 3 leaves the 5 alone.
  if (keys::Get(store, keys::GamePlayToParking) == 0 &&
      missionIndex_ == keys::Get(store, keys::TotalUnlockedEvents_Parking))
    keys::Set(store, keys::TotalUnlockedEvents_Parking, missionIndex_ + 1);
  // The star does not depend on the route, and a replay writes the same 1 again.
  store.SetInt(keys::ParkingStars.At(missionIndex_), 1);
}

void Parking_Missions_Manager::SetAudioPause(bool on) {
  if (auto* audio = engine().Get<AudioSystem>()) audio->SetPaused(on);
}

// Game time and audio are halted separately, so both have to be released again when play goes on.
void Parking_Missions_Manager::Pause() {
  engine().time().SetTimeScale(0);
  SetAudioPause(true);
  Show(PauseScreen, true);
  Show(PlayerControls, false);
}

// The steps that undo Pause are wrapped in a callback so that they can wait for an ad. Until it
// runs, the time scale stays at 0 and the pause screen stays up; with no AdsManager it runs at
// once.
void Parking_Missions_Manager::Resume() {
  AdsManager* ads = AdsManager::instance.get();
  // The callback may come after this component has gone, so it holds a Ref and tests it rather
  // than capturing the bare pointer.
  Ref<Parking_Missions_Manager> self = this;
  auto resume = [self] {
    Parking_Missions_Manager* m = self.get();
    if (!m) return;
    m->engine().time().SetTimeScale(1);
    m->SetAudioPause(false);
    Show(m->PauseScreen, false);
    Show(m->PlayerControls, true);
  };
  if (ads) ads->ExecuteAfterGamePlayAdOrImmediately(resume);
  else resume();
}

// The scene change is requested before the ad and the ad's callback is empty, so leaving does not
// hang on the ad's outcome. clearAudioPause lifts the pause on the engine's audio system, which
// does not belong to this scene's objects.
void Parking_Missions_Manager::LeaveTo(const char* scene, bool clearAudioPause) {
  ChangeScene(*this, scene);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterGamePlayAdOrImmediately([] {});
  if (clearAudioPause) SetAudioPause(false);
}

void Parking_Missions_Manager::EndMissionSounds() {
  Show(VictoryEffects, false);
  Stop(ParkingTune);
  Stop(FinishPoint_Music);
  // Music that is already playing is left alone, so it does not jump back to its start.
  if (AudioSource* music = GameplayMusic.get(); music && !music->isPlaying()) music->Play();
}

void Parking_Missions_Manager::Next() {
  EndMissionSounds();
  // Must be stored before the scene is loaded again, because the new manager reads it in OnCreate:
  // after mission 4 it finds 5. A number past the end of the list falls back to mission 0 there.
  keys::Set(ProgressStore(engine()), keys::CurrentSelectedParkingEvent, missionIndex_ + 1);
  LeaveTo(scenes::Gameplay_Parking, false);
}

// Stores no index, so the reloaded scene reads the same one and plays the mission again.
void Parking_Missions_Manager::Restart() {
  EndMissionSounds();
  LeaveTo(scenes::Gameplay_Parking, true);
}

void Parking_Missions_Manager::Home() {
  EndMissionSounds();
  LeaveTo(scenes::MainMenu, true);
}

void Parking_Missions_Manager::ContinueBtnFn() { LeaveTo(scenes::Gameplay_City, true); }

void Parking_Missions_Manager::RewardedVideo() {
  AdsManager* ads = AdsManager::instance.get();
  if (!ads) {
    log().Warning("Parking_Missions_Manager: no AdsManager; no bonus video");
    return;
  }
  // The bonus is paid from the ad's callback, not by this call, and only if the manager still
  // exists by then.
  Ref<Parking_Missions_Manager> self = this;
  ads->_ShowRewardedAd([self] {
    if (Parking_Missions_Manager* m = self.get()) m->EnableReward();
  });
}

void Parking_Missions_Manager::EnableReward() {
  Store& store = ProgressStore(engine());
  Earn(store, keys::TotalCash, 100);
  // The label now shows the whole balance, not the mission's reward.
  if (Text* t = Cash_Reward_Txt.get()) t->text = std::to_string(keys::Get(store, keys::TotalCash));
  SSTools::ShowMessage(world(), "100 Coins Added", SSTools::Position::bottom, SSTools::Time::twoSecond);
}

void Parking_Missions_Manager::ApplyNOS() {
  if (PlayerVehicleSttings* s = PlayerVehicleSttings::instance.get()) s->StartSpeedBoost();
}

// DAnimations is a working list for one call: the tweens under the parent are gathered first, then
// restarted, then dropped. A null parent does nothing, which also covers a name lookup that
// returns null.
void Parking_Missions_Manager::PlayAnimations(GameObject* parent) {
  if (!parent) return;
  for (TweenAnimation* t : TweenAnimation::CollectUnder(*parent, false)) DAnimations.emplace_back(t);
  for (auto& t : DAnimations)
    if (TweenAnimation* tween = t.get()) tween->Restart();
  DAnimations.clear();
}

void Parking_Missions_Manager::PlayAnimationsOf(std::string_view parentName) { PlayAnimations(world().Find(parentName)); }

void Parking_Missions_Manager::CinematicCamSettings(float time) {
  // The camera change runs as a coroutine, so this call returns before it has finished. Without a
  // camera none is started.
  if (PlayerCamera) StartCoroutine(game::VehicleHandling::CinematicCamSettings(PlayerCamera, time));
}

// Needs currentPlayer to be set. The controller is stored even when it is null, so
// StartVehicleEngine cannot act on an earlier car.
void Parking_Missions_Manager::UpdateVehicle_Physics() {
  GameObject* car = currentPlayer.get();
  VehicleController* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  car_Controller = vc;
  if (!vc) {
    log().Warning("Parking_Missions_Manager: the player car has no vehicle controller; its handling is not set up");
    return;
  }
  auto* manager = car->GetComponent<VehicleDataManager>();
  // The car's own data manager comes first, and the shared instance is asked only when the car
  // carries none. If the one chosen has no data, there is no further fallback.
  if (!manager) manager = VehicleDataManager::instance.get();
  const VehicleData* record = manager ? manager->data.get() : nullptr;
  if (record) game::VehicleHandling::UpdateVehicle_Physics_Parking(*vc, *record);
  else log().Warning("Parking_Missions_Manager: the player car has no record; it drives with its model's own handling");
  // Runs with or without a record, but not for a car that has no controller.
  CinematicCamSettings(1);
}

}  // namespace tv
