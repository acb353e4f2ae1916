/*
 * Runs a city session from spawning the car to leaving the scene. OnStart places the stored car
 * with its engine off, applies its handling and picks chase or free-drive scenery.
 * StartVehicleEngine then gives the player control and starts the offer wait, which OnFrame counts
 * down to a mission panel and from there to a stunt or parking scene. Pausing and the speed-camera
 * success freeze the engine's time, and their resume and continue handlers start it again.
 * Declining an offer and resuming may first wait for an ad, so their work is passed on as a
 * callback.
 */
#include "game/city/Gameplay_Handler.h"

#include "platform/core/GameObject.h"

#include <cmath>

#include "game/ads/AdsManager.h"
#include "game/ads/NativeInterstitialController.h"
#include "game/city/VehicleHandling.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/garage/PlayerVehicle_Settings.h"
#include "game/garage/Vehicle_Elements.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/FieldOfViewHolder.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

namespace {
// Null references are ignored, so a scene may leave out any of the objects switched through here.
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
// Tags the whole tree and not just the root, so that a contact reported for a child part, such as
// a door, also carries the tag.
void TagTree(Transform* t, const char* tag) {
  t->gameObject()->SetTag(tag);
  for (Transform* c : t->children()) TagTree(c, tag);
}
}  // namespace

void Gameplay_Handler::RegisterOperations() {
  Field("PlayerSpawnPoint", &Gameplay_Handler::PlayerSpawnPoint);
  Field("currentPlayer", &Gameplay_Handler::currentPlayer);
  Field("ragDollPrefab", &Gameplay_Handler::ragDollPrefab);
  Field("Pedestrian", &Gameplay_Handler::Pedestrian);
  Field("Pedestriancol", &Gameplay_Handler::Pedestriancol);
  Field("PoliceChaseElements", &Gameplay_Handler::PoliceChaseElements);
  Field("SpeedCamerasParent", &Gameplay_Handler::SpeedCamerasParent);
  Field("PadestriansParent", &Gameplay_Handler::PadestriansParent);
  Field("TransficSpawner", &Gameplay_Handler::TransficSpawner);
  Field("TrafficSettings", &Gameplay_Handler::TrafficSettings);
  Field("MobileControls", &Gameplay_Handler::MobileControls);
  Field("EngineStart_Btn", &Gameplay_Handler::EngineStart_Btn);
  Field("PlayerCamera", &Gameplay_Handler::PlayerCamera);
  Field("CinematicCameraSystem", &Gameplay_Handler::CinematicCameraSystem);
  Field("SpeedCamFailedAnim", &Gameplay_Handler::SpeedCamFailedAnim);
  Field("SpeedCamCurrentSpeedText", &Gameplay_Handler::SpeedCamCurrentSpeedText);
  Field("SpeedCamRequiredSpeedText", &Gameplay_Handler::SpeedCamRequiredSpeedText);
  Field("FlashScreen", &Gameplay_Handler::FlashScreen);
  Field("SpeedCamRewardText", &Gameplay_Handler::SpeedCamRewardText);
  Field("SpeedCamSuccessPanel", &Gameplay_Handler::SpeedCamSuccessPanel);
  Field("PauseScreen", &Gameplay_Handler::PauseScreen);
  Field("StreetFx", &Gameplay_Handler::StreetFx);
  Field("MenFx", &Gameplay_Handler::MenFx);
  Field("WomenFx", &Gameplay_Handler::WomenFx);
  Field("FlashAudio", &Gameplay_Handler::FlashAudio);
  Field("SpeedCamSuccess_Sfx", &Gameplay_Handler::SpeedCamSuccess_Sfx);
  Field("SpeedCamSuccess_Music", &Gameplay_Handler::SpeedCamSuccess_Music);
  Field("GameplayMusic", &Gameplay_Handler::GameplayMusic);
  Field("DistanceTravelled_Text", &Gameplay_Handler::DistanceTravelled_Text);
  Field("randomIndex", &Gameplay_Handler::randomIndex);
  Field("newLevelsPanel", &Gameplay_Handler::newLevelsPanel);
  Field("paneltimer", &Gameplay_Handler::paneltimer);
  Field("panelTimerActive", &Gameplay_Handler::panelTimerActive);
  Field("panelTimerText", &Gameplay_Handler::panelTimerText);
  Field("car_Controller", &Gameplay_Handler::car_Controller);
  Field("ObjectsToTweek", &Gameplay_Handler::ObjectsToTweek);
  Field("CanStartChasing", &Gameplay_Handler::CanStartChasing);
  Field("isstuntsactive", &Gameplay_Handler::isstuntsactive);
  Field("isparkactive", &Gameplay_Handler::isparkactive);
  Field("DashboardSpeedText", &Gameplay_Handler::DashboardSpeedText);
  Field("offerWait", &Gameplay_Handler::offerWait);
  Field("offerWaitActive", &Gameplay_Handler::offerWaitActive);

  Op("StartVehicleEngine", &Gameplay_Handler::StartVehicleEngine);
  Op("startPoliceChase", &Gameplay_Handler::startPoliceChase);
  Op("StartMissionPanel", &Gameplay_Handler::StartMissionPanel);
  Op("MissionAbort", &Gameplay_Handler::MissionAbort);
  Op("ResetTimerOnPanel", &Gameplay_Handler::ResetTimerOnPanel);
  Op("MissionPanelClose", &Gameplay_Handler::MissionPanelClose);
  Op("GoToStuntMode", &Gameplay_Handler::GoToStuntMode);
  Op("GoToParkingMode", &Gameplay_Handler::GoToParkingMode);
  Op("PlayAnimations", &Gameplay_Handler::PlayAnimationsOf);
  Op("UpdateVehicle_Physics", &Gameplay_Handler::UpdateVehicle_Physics);
  Op("CinematicCamSettings", &Gameplay_Handler::CinematicCamSettings);
  Op("ApplyLowEndDeviceSettings", &Gameplay_Handler::ApplyLowEndDeviceSettings);
  Op("ApplyHighEndDeviceSettings", &Gameplay_Handler::ApplyHighEndDeviceSettings);
  Op("SpeedCamSuccess", &Gameplay_Handler::SpeedCamSuccess);
  Op("SpeedCamSuccess_Continue", &Gameplay_Handler::SpeedCamSuccess_Continue);
  Op("Pause_Btn", &Gameplay_Handler::Pause_Btn);
  Op("ResumeBtn", &Gameplay_Handler::ResumeBtn);
  Op("HomeBtn", &Gameplay_Handler::HomeBtn);
  Op("Restart", &Gameplay_Handler::Restart);
  Op("PlayFemaleSound", &Gameplay_Handler::PlayFemaleSound);
  Op("PlayMaleSound", &Gameplay_Handler::PlayMaleSound);
  Op("PlayDeath", &Gameplay_Handler::PlayDeath);
  Op("ToggleVehicleLightsON", &Gameplay_Handler::ToggleVehicleLightsON);
  Op("ToggleVehicleLightsOFF", &Gameplay_Handler::ToggleVehicleLightsOFF);
}

// The order matters: SpawnPlayer sets currentPlayer, and UpdateVehicle_Physics reads it to fill
// car_Controller, which StartVehicleEngine needs later.
void Gameplay_Handler::OnStart() {
  SetInstance(instance);
  // The first offer counts down from 10 s. After a decline or a reset the timer is set to 6 s.
  paneltimer = 10;
  Show(MobileControls, false);
  Show(EngineStart_Btn, true);
  SpawnPlayer();
  UpdateVehicle_Physics();
  ChooseModeGroups();
}

void Gameplay_Handler::SpawnPlayer() {
  Data_Info_Handler* info = Data_Info_Handler::instance.get();
  // Without a catalogue no car is spawned and currentPlayer is left as it was.
  if (!info || !info->garageData || info->garageData->Cars.empty()) {
    log().Error("Gameplay_Handler: no garage catalogue; no car to drive");
    return;
  }
  const auto& cars = info->garageData->Cars;
  Store& store = ProgressStore(engine());
  int index = keys::Get(store, keys::PlayerVehicleID);
  // A stored id outside the catalogue would index past the list: drive the first car instead.
  if (index < 0 || index >= int(cars.size()) || !cars[index]) {
    log().Warningf("Gameplay_Handler: PlayerVehicleID {} is not a car of the catalogue; driving car 0", index);
    index = 0;
  }
  // The fallback may itself be an empty slot, since index 0 was not checked above.
  if (!cars[index]) return;
  GameObject* car = world().Instantiate(*cars[index]);
  if (Transform* spawn = PlayerSpawnPoint.get()) {
    car->transform()->SetPosition(spawn->position());
    car->transform()->SetRotation(spawn->rotation());
  }
  car->SetActive(true);
  TagTree(car->transform(), "Player");
  currentPlayer = car;
  // The car's distance counter runs in the city and writes the scene's odometer label. It counts
  // from the spawn point: from its default (the origin) the first step would add the whole way
  // out to the spawn point.
  if (auto* odometer = car->GetComponentInChildren<PlayerVehicle_Settings>(true)) {
    odometer->DistanceTravelled_Text = DistanceTravelled_Text;
    // Must come after the car was moved to the spawn point, because the position is read here and
    // not at the first step.
    odometer->PreviousPosition = odometer->transform()->position();
    odometer->CanCalculateDistance = true;
  } else {
    log().Warning("Gameplay_Handler: the player car has no distance counter; the odometer stays still");
  }
  if (auto* vc = car->GetComponent<VehicleController>()) {
    vc->SetParked(false);
    vc->speedText = DashboardSpeedText;
    // Driving waits for the engine-start button.
    if (auto* vsm = VehicleSceneManager::instance.get()) vsm->RegisterPlayerVehicle(vc, false, false);
    // These two lines follow the registration, so the car ends up without control and with a dead
    // engine whatever registering it did. StartVehicleEngine reverses both.
    vc->canControl = false;
    vc->KillEngine();
    if (auto* cam = PlayerCamera.get()) cam->playerCar = vc;
  }
}

// Needs currentPlayer. The handling record comes from the car's own VehicleDataManager if it has
// one, otherwise from the shared instance; without a record the handling is left alone and the
// camera settings are still applied.
void Gameplay_Handler::UpdateVehicle_Physics() {
  GameObject* car = currentPlayer.get();
  auto* vc = car ? car->GetComponent<VehicleController>() : nullptr;
  // Assigned even when null, so car_Controller does not keep pointing at an earlier car.
  car_Controller = vc;
  if (!vc) {
    log().Warning("Gameplay_Handler: the player car has no vehicle controller; its handling is not set up");
    return;
  }
  auto* manager = car->GetComponent<VehicleDataManager>();
  if (!manager) manager = VehicleDataManager::instance.get();
  const VehicleData* record = manager ? manager->data.get() : nullptr;
  if (record) game::VehicleHandling::UpdateVehicle_Physics_City(*vc, *record);
  else log().Warning("Gameplay_Handler: the player car has no record; it drives with its model's own handling");
  CinematicCamSettings(1);
}

void Gameplay_Handler::CinematicCamSettings(float time) {
  if (PlayerCamera) StartCoroutine(game::VehicleHandling::CinematicCamSettings(PlayerCamera, time));
}

// Only a stored value of exactly 1 selects the chase. The chase elements and the four free-drive
// groups are switched in opposite directions, so the two sets are not requested together.
void Gameplay_Handler::ChooseModeGroups() {
  Store& store = ProgressStore(engine());
  bool chase = keys::Get(store, keys::PoliceChaseGameplay) == 1;
  Show(PoliceChaseElements, chase);
  Show(SpeedCamerasParent, !chase);
  Show(PadestriansParent, !chase);
  Show(TransficSpawner, !chase);
  Show(TrafficSettings, !chase);
}

// The controls appear and the offer wait starts even if there is no controller; only the engine
// part depends on car_Controller.
void Gameplay_Handler::StartVehicleEngine() {
  Show(MobileControls, true);
  StartOfferWait();
  Show(EngineStart_Btn, false);
  if (auto* vc = car_Controller.get()) {
    vc->StartEngine();
    vc->canControl = true;
    // Registers the same car a second time, now with both flags true; SpawnPlayer registered it
    // with both false.
    if (auto* vsm = VehicleSceneManager::instance.get()) vsm->RegisterPlayerVehicle(vc, true, true);
  }
}

void Gameplay_Handler::startPoliceChase() {
  Store& store = ProgressStore(engine());
  if (keys::Get(store, keys::PoliceChaseGameplay) != 1) return;
  CanStartChasing = true;
  // The siren of the first AI-driven car.
  for (VehicleController* vc : world().FindObjectsOfType<VehicleController>()) {
    // externalController marks the cars not driven by the player. The loop stops at the first of
    // them, even if that car has no AudioSource to play.
    if (!vc->externalController) continue;
    if (auto* siren = vc->gameObject()->GetComponent<AudioSource>()) siren->Play();
    break;
  }
}

// Begins a full wait and forgets any ad seen during an earlier one, so an old ad cannot extend the
// new wait.
void Gameplay_Handler::StartOfferWait() {
  offerWait = kOfferWait;
  offerWaitActive = true;
  adWasShowing_ = false;
}

void Gameplay_Handler::OnFrame() {
  float dt = time().deltaTime();
  // Both steps can run in one frame: when the wait ends here it opens a panel and sets
  // panelTimerActive, so the countdown below already loses this frame's dt.
  if (offerWaitActive) RunOfferWait(dt);
  if (panelTimerActive) RunOfferCountdown(dt);
}

// Has three cases. While a native ad shows, the wait stands still. On the first frame after it
// closes, the wait is refilled. On any other frame it runs down by dt. If 4 s were left when the
// ad opened, they stay at 4 during it and then return to the full kOfferWait.
void Gameplay_Handler::RunOfferWait(float dt) {
  auto* native = NativeInterstitialController::instance.get();
  if (native && native->isShowingAd) {
    adWasShowing_ = true;
    return;
  }
  if (adWasShowing_) {
    adWasShowing_ = false;
    // A wait that has not started to run down is already full, so there is nothing to add or log.
    if (offerWait < kOfferWait) {
      offerWait = kOfferWait;
      log().Info("Ad closed! Added 15 seconds of breathing room.");
    }
    // The frame that notices the closed ad does not count towards the wait.
    return;
  }
  offerWait -= dt;
  if (offerWait <= 0) {
    // Cleared before the panel opens, so one wait leads to one offer. A decline starts the next
    // wait.
    offerWaitActive = false;
    StartMissionPanel();
  }
}

void Gameplay_Handler::StartMissionPanel() {
  if (newLevelsPanel.empty()) {
    log().Warning("Gameplay_Handler: no mission-offer panels in the scene");
    return;
  }
  // The result is used directly as an index, so this relies on Range leaving out its upper end:
  // three panels must give 0, 1 or 2.
  randomIndex = GameRandom::Range(0, int(newLevelsPanel.size()));
  Show(newLevelsPanel[randomIndex], true);
  // The countdown goes on from whatever paneltimer holds; this method does not refill it.
  panelTimerActive = true;
}

void Gameplay_Handler::RunOfferCountdown(float dt) {
  paneltimer -= dt;
  // There may be fewer labels than panels. A panel without a label still counts down, just without
  // showing it. The shown number is rounded up: 5.2 s left reads as 6, and 0.3 s as 1.
  if (randomIndex >= 0 && randomIndex < int(panelTimerText.size()))
    if (Text* label = panelTimerText[randomIndex].get())
      label->text = kCountdownPrefix + std::to_string(int(std::ceil(paneltimer)) + 0);
  if (paneltimer > 0) return;
  // Stopped before the mission is launched, so the timeout fires once per countdown.
  panelTimerActive = false;
  // Panel 0 offers the stunt mission and every other panel leads to parking. Accepting an offer
  // sets the matching flag but does not stop the countdown, so the flag keeps the timeout from
  // requesting the same load twice.
  if (randomIndex == 0) {
    if (!isstuntsactive) GoToStuntMode();
  } else if (!isparkactive) {
    GoToParkingMode();
  }
}

void Gameplay_Handler::MissionAbort() {
  AdsManager* ads = AdsManager::instance.get();
  // The callback may run after an ad, when this component could be gone, so it holds a Ref and
  // checks it in place of using a raw pointer.
  Ref<Gameplay_Handler> self(this);
  auto decline = [self] {
    Gameplay_Handler* h = self.get();
    if (!h) return;
    // Closes the panel, rearms the timer at 6 s and begins a new offer wait, so a declined offer
    // is followed by another one later.
    h->MissionPanelClose(h->randomIndex);
    h->panelTimerActive = false;
    h->paneltimer = 6;
    h->StartOfferWait();
  };
  if (ads) ads->ExecuteAfterGamePlayAdNativeOrImmediately(decline);
  else decline();
}

// Stops the countdown only: the panel stays open and no new offer wait begins.
void Gameplay_Handler::ResetTimerOnPanel() {
  panelTimerActive = false;
  paneltimer = 6;
}

// The level can come from a scene operation as well as from randomIndex, so it is checked here; a
// value outside the list does nothing.
void Gameplay_Handler::MissionPanelClose(int level) {
  if (level >= 0 && level < int(newLevelsPanel.size())) Show(newLevelsPanel[level], false);
}

void Gameplay_Handler::GoToStuntMode() {
  isstuntsactive = true;
  // The chosen event goes into the progress store before the load is requested, so it is already
  // there when the next scene starts.
  keys::Set(ProgressStore(engine()), keys::CurrentSelectedStuntEvent, GameRandom::Range(0, 10));
  if (auto* loader = LoadingManager::instance.get()) loader->LoadScene(scenes::Gameplay_Stunts);
  else log().Error("Gameplay_Handler: no LoadingManager; cannot start the stunt mission");
}

// Mirrors GoToStuntMode with its own flag and key, drawing from a range twice as wide.
void Gameplay_Handler::GoToParkingMode() {
  isparkactive = true;
  keys::Set(ProgressStore(engine()), keys::CurrentSelectedParkingEvent, GameRandom::Range(0, 20));
  if (auto* loader = LoadingManager::instance.get()) loader->LoadScene(scenes::Gameplay_Parking);
  else log().Error("Gameplay_Handler: no LoadingManager; cannot start the parking mission");
}

// Restarts the tweens on the parent and on its active descendants. They are collected first, by a
// depth-first walk with an explicit stack, and restarted afterwards, so a tween that changes the
// hierarchy cannot disturb the walk.
void Gameplay_Handler::PlayAnimations(GameObject* parent) {
  if (!parent) return;
  DGAnimations.clear();
  for (TweenAnimation* t : parent->GetComponents<TweenAnimation>()) DGAnimations.emplace_back(t);
  std::vector<Transform*> stack(parent->transform()->children().begin(), parent->transform()->children().end());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips everything below it, because its children are never
    // pushed. The parent itself is not tested.
    if (!t->gameObject()->activeInHierarchy()) continue;
    for (TweenAnimation* a : t->gameObject()->GetComponents<TweenAnimation>()) DGAnimations.emplace_back(a);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  // The entries are references and are checked again here, since restarting one tween may have
  // removed another.
  for (auto& a : DGAnimations)
    if (a) a->Restart();
  DGAnimations.clear();
}

void Gameplay_Handler::PlayAnimationsOf(std::string_view parentName) { PlayAnimations(world().Find(parentName)); }

// Besides hiding the listed scenery, this lengthens the fixed step to 0.07 s, about 14 steps per
// second of game time, against about 33 with the 0.03 s of the high-end setting. The step belongs
// to the engine, so the change reaches everything that runs on it.
void Gameplay_Handler::ApplyLowEndDeviceSettings() {
  for (auto& o : ObjectsToTweek) Show(o, false);
  engine().time().SetFixedDeltaTime(0.07f);
}

void Gameplay_Handler::ApplyHighEndDeviceSettings() {
  for (auto& o : ObjectsToTweek) Show(o, true);
  engine().time().SetFixedDeltaTime(0.03f);
}

void Gameplay_Handler::SetTimeScale(float scale) { engine().time().SetTimeScale(scale); }

void Gameplay_Handler::SetAudioPause(bool on) {
  if (auto* audio = engine().Get<AudioSystem>()) audio->SetPaused(on);
}

// Plays the sound and moves the camera at once, then leaves the freeze and the panel to a
// coroutine. SpeedCamSuccess_Continue is the way back.
void Gameplay_Handler::SpeedCamSuccess() {
  if (auto* sfx = SpeedCamSuccess_Sfx.get()) sfx->Play();
  Show(MobileControls, false);
  // The field of view is set before the animation view starts, so the view finds the value of 40
  // in place.
  if (GameObject* cine = CinematicCameraSystem.get())
    if (auto* fov = cine->GetComponentInChildren<FieldOfViewHolder>(true)) fov->fieldOfView = 40;
  if (auto* cam = PlayerCamera.get()) cam->StartAnimationView();
  StartCoroutine(SpeedCamSuccessSequence());
}

// The game freezes 0.5 s after the start, and the music change and the panel follow 1 s later, at
// 1.5 s in all.
Task Gameplay_Handler::SpeedCamSuccessSequence() {
  // Real time: the sequence freezes the game itself.
  co_await WaitRealSeconds(0.5f);
  SetTimeScale(0);
  co_await WaitRealSeconds(1.0f);
  if (auto* music = SpeedCamSuccess_Music.get()) music->Play();
  if (auto* music = GameplayMusic.get()) music->Stop();
  Show(SpeedCamSuccessPanel, true);
}

// Reverses the success sequence: time runs again, the gameplay music replaces the success music,
// and the camera leaves the speed-camera view.
void Gameplay_Handler::SpeedCamSuccess_Continue() {
  if (auto* sfx = SpeedCamSuccess_Sfx.get()) sfx->Stop();
  if (auto* music = SpeedCamSuccess_Music.get()) music->Stop();
  Show(MobileControls, true);
  SetTimeScale(1);
  if (auto* music = GameplayMusic.get()) music->Play();
  Show(SpeedCamSuccessPanel, false);
  if (auto* cam = PlayerCamera.get()) cam->ReturnFromSpeedCameraView();
}

// The time scale and the audio pause are separate engine settings, so both are set here and both
// are undone by ResumeBtn.
void Gameplay_Handler::Pause_Btn() {
  Show(MobileControls, false);
  Show(PauseScreen, true);
  SetTimeScale(0);
  SetAudioPause(true);
}

void Gameplay_Handler::ResumeBtn() {
  Ref<Gameplay_Handler> self(this);
  // Everything that ends the pause sits in this callback, so the game stays frozen and silent
  // until the ad is over. If the component is gone by then, nothing is done.
  auto resume = [self] {
    Gameplay_Handler* h = self.get();
    if (!h) return;
    Show(h->MobileControls, true);
    Show(h->PauseScreen, false);
    h->SetAudioPause(false);
    h->SetTimeScale(1);
  };
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterGamePlayAdOrImmediately(resume);
  else resume();
}

void Gameplay_Handler::HomeBtn() {
  if (auto* loader = LoadingManager::instance.get()) loader->LoadScene(scenes::MainMenu);
  else log().Error("Gameplay_Handler: no LoadingManager; cannot go home");
  // The audio pause is held by the engine's AudioSystem and not by this scene, so a pause set by
  // Pause_Btn is lifted here before the menu takes over.
  SetAudioPause(false);
  // The load has already been requested, so nothing is left for the callback to do after the ad.
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterGamePlayAdOrImmediately([] {});
}

void Gameplay_Handler::Restart() {
  if (auto* loader = LoadingManager::instance.get()) loader->LoadScene(scenes::Gameplay_City);
  else log().Error("Gameplay_Handler: no LoadingManager; cannot restart");
  // Lifts the pause for the same reason as in HomeBtn: the fresh city would otherwise begin with
  // its audio still paused.
  SetAudioPause(false);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterGamePlayAdOrImmediately([] {});
}

void Gameplay_Handler::PlayVoice(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  AudioSource* fx = StreetFx.get();
  // A request made while a voice is playing is dropped, not queued.
  if (!fx || fx->isPlaying() || clips.empty()) return;
  // Played as the source's own clip rather than a one-shot, so isPlaying covers it and a second
  // pedestrian does not talk over the first.
  fx->clip = clips[GameRandom::Range(0, int(clips.size()))];
  // Looping must be off: a looping clip would keep isPlaying true, and no later voice would get
  // through.
  fx->loop = false;
  fx->volume = 1;
  fx->Play();
}

void Gameplay_Handler::PlayFemaleSound() { PlayVoice(WomenFx); }
void Gameplay_Handler::PlayMaleSound() { PlayVoice(MenFx); }

// Replaces the walker with a ragdoll in the same pose. The pose is read first, because
// Pedestriancol may be part of the object destroyed below; without it the doll appears at the
// origin, unrotated.
void Gameplay_Handler::PlayDeath() {
  glm::vec3 at = Pedestriancol ? Pedestriancol->transform()->position() : glm::vec3(0);
  glm::quat facing = Pedestriancol ? Pedestriancol->transform()->rotation() : glm::quat(1, 0, 0, 0);
  if (GameObject* walker = Pedestrian.get()) {
    // Hidden before Destroy is called, so walker and doll are not seen together even if the
    // removal takes effect later.
    walker->SetActive(false);
    world().Destroy(walker);
  }
  if (GameObject* prefab = ragDollPrefab.get()) {
    GameObject* doll = world().Instantiate(*prefab);
    doll->transform()->SetPosition(at);
    doll->transform()->SetRotation(facing);
    doll->SetActive(true);
  }
}

// Acts on the shared Vehicle_Elements instance; without one, both light switches do nothing.
void Gameplay_Handler::ToggleVehicleLightsON() {
  if (auto* lights = Vehicle_Elements::instance.get()) lights->EnableFrontLights();
}
void Gameplay_Handler::ToggleVehicleLightsOFF() {
  if (auto* lights = Vehicle_Elements::instance.get()) lights->DisableFrontLights();
}

}  // namespace tv
