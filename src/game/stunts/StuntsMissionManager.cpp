/*
 * Takes the stunt scene from the stored level choice to the next scene change. The start copies
 * the chosen course into the world and, two frames later, has its ParkourMission set up the car;
 * the engine button then starts the car and its ghost. A fail volume leads to HandleMissionFail,
 * which freezes the car, and a retry goes through ParkourMission's respawn, with
 * PostRespawnCleanup clearing the failed state. Pausing stops time and sound, and Next, Restart
 * and Home set both running again as they change scene.
 */
#include "game/stunts/StuntsMissionManager.h"

#include "game/ads/AdsManager.h"
#include "game/city/VehicleHandling.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "game/garage/PlayerVehicleSttings.h"
#include "game/flow/ModeLaunch.h"
#include "game/flow/SceneNames.h"
#include "game/stunts/ParkourMission.h"
#include "game/stunts/StuntGhost.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

namespace {
// Accepts references that are unset or whose object is gone, so callers can pass optional scene
// objects without checking them.
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void StuntsMissionManager::RegisterOperations() {
  Field("Missions", &StuntsMissionManager::Missions);
  Field("VictoryEffects", &StuntsMissionManager::VictoryEffects);
  Field("speedParticles", &StuntsMissionManager::speedParticles);
  Field("PlayerCamera", &StuntsMissionManager::PlayerCamera);
  Field("currentPlayer", &StuntsMissionManager::currentPlayer);
  Field("PlayerControls", &StuntsMissionManager::PlayerControls);
  Field("MissionCompleteScreen", &StuntsMissionManager::MissionCompleteScreen);
  Field("MissionFailedScreen", &StuntsMissionManager::MissionFailedScreen);
  Field("EngineStart_Btn", &StuntsMissionManager::EngineStart_Btn);
  Field("NextBtn", &StuntsMissionManager::NextBtn);
  Field("PauseScreen", &StuntsMissionManager::PauseScreen);
  Field("ContinueBtn", &StuntsMissionManager::ContinueBtn);
  Field("Homebtn", &StuntsMissionManager::Homebtn);
  Field("Continuebtn_fail", &StuntsMissionManager::Continuebtn_fail);
  Field("Homebtn_fail", &StuntsMissionManager::Homebtn_fail);
  Field("Continuebtn_pause", &StuntsMissionManager::Continuebtn_pause);
  Field("Homebtn_Pause", &StuntsMissionManager::Homebtn_Pause);
  Field("Cash_Reward_Txt", &StuntsMissionManager::Cash_Reward_Txt);
  Field("Diamond_Reward_Txt", &StuntsMissionManager::Diamond_Reward_Txt);
  Field("EngineStart", &StuntsMissionManager::EngineStart);
  Field("GameplayMusic", &StuntsMissionManager::GameplayMusic);
  Field("FinishPoint_Horn", &StuntsMissionManager::FinishPoint_Horn);
  Field("FinishPoint_Music", &StuntsMissionManager::FinishPoint_Music);
  Field("FailedAudio", &StuntsMissionManager::FailedAudio);
  Field("car_Controller", &StuntsMissionManager::car_Controller);
  Field("DAnimations", &StuntsMissionManager::DAnimations);
  Field("isMissionFailed", &StuntsMissionManager::isMissionFailed);
  Field("cashConfetti", &StuntsMissionManager::cashConfetti);
  Field("LevelText", &StuntsMissionManager::LevelText);
  Field("DashboardSpeedText", &StuntsMissionManager::DashboardSpeedText);
  Op("StartVehicleEngine", &StuntsMissionManager::StartVehicleEngine);
  Op("UpdateVehicle_Physics", &StuntsMissionManager::UpdateVehicle_Physics);
  Op("HandleMissionFail", &StuntsMissionManager::HandleMissionFail);
  Op("RetryMissionFromLastCheckpoint", &StuntsMissionManager::RetryMissionFromLastCheckpoint);
  Op("RevivePlayer", &StuntsMissionManager::RevivePlayer);
  Op("PostRespawnCleanup", &StuntsMissionManager::PostRespawnCleanup);
  Op("ResetCurrentFailureTrigger", &StuntsMissionManager::ResetCurrentFailureTrigger);
  Op("Pause", &StuntsMissionManager::Pause);
  Op("Resume", &StuntsMissionManager::Resume);
  Op("Next", &StuntsMissionManager::Next);
  Op("Restart", &StuntsMissionManager::Restart);
  Op("Home", &StuntsMissionManager::Home);
  Op("ContinueBtnFn", &StuntsMissionManager::ContinueBtnFn);
  Op("RewardedVideo", &StuntsMissionManager::RewardedVideo);
  Op("EnableReward", &StuntsMissionManager::EnableReward);
  Op("ApplyNOS", &StuntsMissionManager::ApplyNOS);
  Op("ResetPlayer", &StuntsMissionManager::ResetPlayer);
}

void StuntsMissionManager::OnCreate() {
  Store& store = ProgressStore(engine());
  int index = keys::Get(store, keys::CurrentSelectedStuntEvent);
  int fromCity = keys::Get(store, keys::GamePlayToStunts);
  // Course index 11 is tested together with the city flag, so it gets the continue buttons even
  // when the flag is 0. A flag other than 0 or 1 on another course matches neither branch and
  // leaves the buttons as the scene set them.
  if (fromCity == 1 || index == 11) {
    for (auto* o : {&ContinueBtn, &Continuebtn_pause, &Continuebtn_fail}) Show(*o, true);
    for (auto* o : {&Homebtn_Pause, &Homebtn_fail, &NextBtn, &Homebtn}) Show(*o, false);
  } else if (fromCity == 0) {
    for (auto* o : {&ContinueBtn, &Continuebtn_pause, &Continuebtn_fail}) Show(*o, false);
    for (auto* o : {&Homebtn_Pause, &Homebtn_fail, &NextBtn, &Homebtn}) Show(*o, true);
  }
}

void StuntsMissionManager::OnStart() {
  // The manager can be found through instance only from here on, not yet during OnCreate.
  SetInstance(instance);
  // The driving controls stay hidden until StartVehicleEngine shows them.
  Show(PlayerControls, false);
  Store& store = ProgressStore(engine());
  int i = keys::Get(store, keys::CurrentSelectedStuntEvent);
  int count = int(Missions.size());
  // A stored index from an older or damaged store must not pick a course that is not there.
  if (i < 0 || i >= count) {
    log().Warningf("CurrentSelectedStuntEvent {} is not a stunt course (0 to {}); playing course 0", i, count - 1);
    i = 0;
  }
  // The checked index is what the rest of this class works with; the stored one is not corrected.
  missionIndex_ = i;
  if (Text* t = LevelText.get()) t->text = "Level " + std::to_string(i + 1);
  // With an empty Missions list both i and count are 0, and the bounds test keeps Missions[0] from
  // being read.
  GameObject* course = i < count ? Missions[i].get() : nullptr;
  if (!course) {
    // A course that failed to load: the pause screen still offers the way out.
    log().Errorf("Stunt course {} could not be loaded; nothing to drive", i);
    Show(PauseScreen, true);
  } else {
    GameObject* copy = world().Instantiate(*course);
    // The copy takes the manager's own position and rotation. Both are set before SetActive, so a
    // copy of an inactive template wakes up in its final place.
    copy->transform()->SetPosition(transform()->position());
    copy->transform()->SetRotation(transform()->rotation());
    copy->SetActive(true);
    course_ = copy;
    StartCoroutine(EnsureParkourMissionAndSetupPlayer());
  }
  // The last course has no successor: with 12 courses, indexes 0 to 10 show the button and 11
  // hides it.
  Show(NextBtn, i < count - 1);
}

Task StuntsMissionManager::EnsureParkourMissionAndSetupPlayer() {
  // ParkourMission comes with the course that OnStart has just copied. The two frames give it time
  // to publish its instance before the lookup below.
  co_await NextFrame();
  co_await NextFrame();
  if (ParkourMission* course = ParkourMission::instance.get()) course->SetupInitialPlayer();
  else log().Error("ParkourMission instance not found after waiting! Player setup failed.");
}

void StuntsMissionManager::StartVehicleEngine() {
  Show(PlayerControls, true);
  Show(EngineStart_Btn, false);
  if (AudioSource* a = EngineStart.get()) a->Play();
  // The car stands with its engine off until the player starts it.
  if (VehicleController* car = car_Controller.get()) car->StartEngine();
  if (StuntGhost* ghost = StuntGhost::instance.get()) ghost->OnEngineStarted();
}

// Connects the car in currentPlayer to its handling, the vehicle scene manager and the camera, so
// currentPlayer must be set first. A replaced car needs this call again, or car_Controller and the
// camera keep pointing at the old one.
void StuntsMissionManager::UpdateVehicle_Physics() {
  GameObject* player = currentPlayer.get();
  VehicleDataManager* manager = player ? player->GetComponent<VehicleDataManager>() : nullptr;
  // The car's own data component comes first and the shared manager is only the fallback. With
  // neither, a null record is passed to the handling code.
  if (!manager) manager = VehicleDataManager::instance.get();
  const VehicleData* record = manager ? manager->data.get() : nullptr;
  VehicleController* car = game::VehicleHandling::UpdateVehicle_Physics_Stunts(player, record, log());
  if (!player || !car) return;
  car_Controller = car;
  // The engine state is passed as it stands, because a car set up before the engine button is
  // pressed must not be reported as running.
  if (VehicleSceneManager* vsm = VehicleSceneManager::instance.get()) vsm->RegisterPlayerVehicle(car, true, car->engineRunning);
  if (VehicleCamera* cam = PlayerCamera.get()) {
    cam->playerCar = car;
    // The cinematic camera rides behind the car: the stunt scene drives in that view.
    if (Transform* cine = cam->cinematicCamera.get()) {
      // The parent is set first because the offset is measured from the car: 2.8 up and 8 back.
      // The quaternion has w first and means no rotation, so the camera faces the way the car
      // does.
      cine->SetParent(player->transform());
      cine->SetLocalPosition({0, 2.8f, -8});
      cine->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    StartCoroutine(CinematicCamSettings(1));
  }
}

Task StuntsMissionManager::CinematicCamSettings(float time) {
  return game::VehicleHandling::CinematicCamSettings(PlayerCamera, time);
}

void StuntsMissionManager::HandleMissionFail() {
  // More than one volume can report the same fall. The first report counts, and the rest are
  // ignored until PostRespawnCleanup lowers the flag.
  if (isMissionFailed) return;
  isMissionFailed = true;
  log().Info("Mission Failed!");
  Show(MissionFailedScreen, true);
  PlayAnimations(MissionFailedScreen.get());
  Show(PlayerControls, false);
  if (GameObject* car = currentPlayer.get())
    if (auto* rb = car->GetComponent<Rigidbody>()) {
      // A kinematic body is no longer moved by gravity or collisions, so the car stays where it
      // failed instead of falling on behind the screen.
      rb->isKinematic = true;
      rb->SetVelocity({0, 0, 0});
      rb->SetAngularVelocity({0, 0, 0});
    }
  if (AudioSource* a = FailedAudio.get()) a->Play();
}

void StuntsMissionManager::RetryMissionFromLastCheckpoint() {
  // This only warns; the respawn goes ahead anyway. The failed flag is not lowered here but in
  // PostRespawnCleanup.
  if (!isMissionFailed) log().Warning("Retry called but not failed.");
  log().Info("Executing respawn logic...");
  Show(MissionFailedScreen, false);
  if (ParkourMission* course = ParkourMission::instance.get()) {
    course->RespawnPlayerAtLastCheckpoint();
    if (StuntGhost* ghost = StuntGhost::instance.get()) ghost->OnRespawned();
  } else {
    log().Error("ParkourMission instance not found! Cannot respawn. Reloading scene as fallback.");
    // Reloading the scene gives a playable course again, at the price of the checkpoint reached.
    Restart();
  }
}

void StuntsMissionManager::RevivePlayer() {
  if (AdsManager* ads = AdsManager::instance.get()) {
    // The video may end after this manager is gone, so the callback holds a Ref and checks it
    // instead of keeping a bare this. Without an AdsManager there is neither a video nor a retry.
    Ref<StuntsMissionManager> self = this;
    ads->_ShowRewardedAd([self] {
      if (auto* m = self.get()) m->RetryMissionFromLastCheckpoint();
    });
  }
}

// Sets game speed and sound in one step: 0 and true for a pause, 1 and false for normal play. A
// missing audio system skips only the sound half.
void StuntsMissionManager::SetTimeAndAudio(float timeScale, bool audioPaused) {
  engine().time().SetTimeScale(timeScale);
  if (auto* audio = engine().Get<AudioSystem>()) audio->SetPaused(audioPaused);
}

void StuntsMissionManager::PostRespawnCleanup() {
  log().Info("StuntsMissionManager: Cleaning up after respawn...");
  SetTimeAndAudio(1, false);
  Show(PlayerControls, true);
  // Must be lowered before the volume is re-armed. A volume firing while the flag is still up
  // would disarm itself, and HandleMissionFail would ignore the report, so that fall would go
  // unanswered.
  isMissionFailed = false;
  log().Info("PostRespawnCleanup attempting to call ResetCurrentFailureTrigger...");
  ResetCurrentFailureTrigger();
  AudioSource* music = GameplayMusic.get();
  // Music that is still playing is left alone, so that it does not start over at each retry.
  if (music && !music->isPlaying()) {
    if (AudioSource* a = FailedAudio.get(); a && a->isPlaying()) a->Stop();
    if (AudioSource* a = FinishPoint_Music.get(); a && a->isPlaying()) a->Stop();
    music->Play();
  }
}

void StuntsMissionManager::ResetCurrentFailureTrigger() {
  ParkourMission* course = ParkourMission::instance.get();
  // The volume that fired stored itself in levelFailTrigger, which is how the right one is found
  // among the many on a course.
  StuntsLevelFailed_Trigger* trigger = course ? course->levelFailTrigger.get() : nullptr;
  log().Info(std::string("ResetCurrentFailureTrigger called. Current trigger reference is: ") +
             (trigger ? trigger->gameObject()->name() : std::string("NULL")));
  if (trigger) trigger->ResetTrigger();
  else log().Error("Cannot reset fail trigger - currentLevelFailTrigger reference is null in StuntsMissionManager!");
}

void StuntsMissionManager::Pause() {
  // The failure screen has its own buttons, so a pause is refused while it is up.
  if (isMissionFailed) return;
  bool alreadyPaused = PauseScreen && PauseScreen->activeSelf();
  // Only the first of several Pause calls records the controls. A second one would find them
  // already hidden and store false, and Resume would then leave the player without controls.
  if (GameObject* c = PlayerControls.get(); c && !alreadyPaused) controlsBeforePause_ = c->activeSelf();
  SetTimeAndAudio(0, true);
  Show(PauseScreen, true);
  Show(PlayerControls, false);
  if (AudioSource* music = GameplayMusic.get(); music && music->isPlaying()) music->Pause();
}

void StuntsMissionManager::Resume() {
  Ref<StuntsMissionManager> self = this;
  // Kept as a callback because an ad may have to finish first. The game stays paused until it
  // runs, and by then the manager may be gone, hence the Ref and the null check.
  auto resume = [self] {
    StuntsMissionManager* m = self.get();
    if (!m) return;
    m->SetTimeAndAudio(1, false);
    Show(m->PauseScreen, false);
    Show(m->PlayerControls, m->controlsBeforePause_);
    AudioSource* music = m->GameplayMusic.get();
    if (music && !music->isPlaying() && m->engine().time().timeScale() > 0) music->UnPause();
  };
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterGamePlayAdOrImmediately(resume);
  else resume();
}

// The scene change is requested before the ad gate, so it depends neither on an ad nor on an
// AdsManager. Without an AdsManager the continuation is not called, so nothing the change needs
// may be put into it.
void StuntsMissionManager::LoadAndPassAdGate(const char* scene, std::function<void()> continuation) {
  ChangeScene(*this, scene);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterGamePlayAdOrImmediately(continuation);
}

void StuntsMissionManager::Next() {
  Show(VictoryEffects, false);
  if (AudioSource* a = FinishPoint_Horn.get()) a->Stop();
  if (AudioSource* a = FinishPoint_Music.get()) a->Stop();
  if (AudioSource* a = GameplayMusic.get(); a && !a->isPlaying()) a->Play();
  // After course 3 this stores 4. Should the index lie past the last course, OnStart of the
  // reloaded scene falls back to course 0.
  Store& store = ProgressStore(engine());
  // The course after the one played (a damaged stored index was replaced by course 0).
  keys::Set(store, keys::CurrentSelectedStuntEvent, missionIndex_ + 1);
  // The callback gets the log's address rather than this, since the manager may go with its scene
  // while an ad is showing. The log has to outlive the callback.
  Log* lg = &log();
  LoadAndPassAdGate(scenes::Gameplay_Stunts, [lg] { lg->Info("] Test UI: Complete Interstitial Presentation..."); });
  SetTimeAndAudio(1, false);
}

// The stored selection is left untouched, so the reloaded scene picks the same course again.
void StuntsMissionManager::Restart() {
  Show(VictoryEffects, false);
  if (AudioSource* a = FinishPoint_Horn.get()) a->Stop();
  if (AudioSource* a = FinishPoint_Music.get()) a->Stop();
  if (AudioSource* a = GameplayMusic.get(); a && !a->isPlaying()) a->Play();
  LoadAndPassAdGate(scenes::Gameplay_Stunts, [] {});
  SetTimeAndAudio(1, false);
}

void StuntsMissionManager::Home() {
  Show(VictoryEffects, false);
  if (AudioSource* a = FinishPoint_Horn.get()) a->Stop();
  if (AudioSource* a = FinishPoint_Music.get()) a->Stop();
  // Next and Restart keep the gameplay music going; the way to the menu silences it.
  if (AudioSource* a = GameplayMusic.get(); a && a->isPlaying()) a->Stop();
  LoadAndPassAdGate(scenes::MainMenu, [] {});
  // Home may be pressed while the game is paused. The time scale belongs to the engine and not to
  // this scene, so it is put back to 1 here.
  SetTimeAndAudio(1, false);
}

void StuntsMissionManager::ContinueBtnFn() {
  LoadAndPassAdGate(scenes::Gameplay_City, [] {});
  if (auto* audio = engine().Get<AudioSystem>()) audio->SetPaused(false);
}

void StuntsMissionManager::RewardedVideo() {
  if (AdsManager* ads = AdsManager::instance.get()) {
    Ref<StuntsMissionManager> self = this;
    ads->_ShowRewardedAd([self] {
      if (auto* m = self.get()) m->EnableReward();
    });
  }
}

// Adds the bonus to the saved total, and the label shows that total rather than the bonus: with
// 250 in the store it reads 350.
void StuntsMissionManager::EnableReward() {
  Store& store = ProgressStore(engine());
  int cash = keys::Get(store, keys::TotalCash) + 100;
  keys::Set(store, keys::TotalCash, cash);
  if (Text* t = Cash_Reward_Txt.get()) t->text = std::to_string(cash);
  log().Info("100 Coins Added (Reward)");
}

void StuntsMissionManager::ApplyNOS() {
  if (PlayerVehicleSttings* s = PlayerVehicleSttings::instance.get()) s->StartSpeedBoost();
}

void StuntsMissionManager::ResetPlayer() {
  log().Warning(
      "StuntsMissionManager.ResetPlayer() called. This is likely obsolete. Use the Retry button linked to "
      "RetryMissionFromLastCheckpoint().");
}

void StuntsMissionManager::PlayAnimations(GameObject* parent) {
  // The list holds only the tweens of the screen played last; a null parent leaves it empty.
  DAnimations.clear();
  if (!parent) return;
  for (TweenAnimation* tween : parent->GetComponentsInChildren<TweenAnimation>(true)) {
    DAnimations.push_back(tween);
    tween->Restart();
  }
}

}  // namespace tv
