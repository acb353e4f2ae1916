/*
 * Ends a stunt course when the player's car enters the trigger. Complete first stops the clock and
 * the controls, then stores the reward, time, stars and unlock, all before its first wait. After
 * that it freezes the car and, two seconds after the finish, shows the completion screen. The
 * manager, clock and course are each optional, with defaults in their place.
 */
#include "game/stunts/FinishPoint_Parkour.h"

#include "game/data/Keys.h"
#include "game/stunts/CheckPoint_Stunts.h"
#include "game/stunts/ParkourMission.h"
#include "game/stunts/StuntGhost.h"
#include "game/stunts/StarReveal.h"
#include "game/stunts/StuntsMissionManager.h"
#include "game/city/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"

namespace tv {

void FinishPoint_Parkour::RegisterOperations() {}

void FinishPoint_Parkour::OnTriggerEnter(Collider& other) {
  if (!IsPlayerCollider(other)) return;
  // Switched off before the coroutine starts, since another collider of the same car would
  // otherwise pay the reward again.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);  // fires once
  StartCoroutine(Complete());
}

Task FinishPoint_Parkour::Complete() {
  StuntsMissionManager* manager = StuntsMissionManager::instance.get();
  TimeManager* clock = TimeManager::instance.get();
  if (clock) {
    // The clock is stopped before its minutes and seconds are read below for the record and the
    // stars.
    clock->StartTimer = false;
    if (GameObject* ui = clock->TimerUI.get()) ui->SetActive(false);
  }
  if (manager) {
    if (AudioSource* a = manager->FinishPoint_Horn.get()) a->Play();
    if (GameObject* c = manager->PlayerControls.get()) c->SetActive(false);
    if (VehicleCamera* cam = manager->PlayerCamera.get()) cam->StartAnimationView();
  }
  Store& store = ProgressStore(engine());
  ParkourMission* course = ParkourMission::instance.get();
  int cash = course ? course->MissionCompleteReward_Cash : 0;
  int diamonds = course ? course->MissionCompleteReward_Diamond : 0;
  int mission = manager ? manager->missionIndex() : 0;
  keys::Set(store, keys::TotalCash, keys::Get(store, keys::TotalCash) + cash);
  keys::Set(store, keys::TotalDiamond, keys::Get(store, keys::TotalDiamond) + diamonds);
  if (manager) {
    if (Text* t = manager->Cash_Reward_Txt.get()) t->text = std::to_string(cash);
    if (Text* t = manager->Diamond_Reward_Txt.get()) t->text = std::to_string(diamonds);
  }
  int minutes = clock ? clock->minuteCount : 0;
  // Two digits each, so 1 minute 5 seconds is stored as "01:05"; that run earns 2 stars.
  std::string shown = clock ? TimeManager::TwoDigits(clock->minuteCount) + ":" + TimeManager::TwoDigits(clock->secondCount)
                            : "00:00";
  int stars = StarsForMinutes(minutes);
  keys::Set(store, keys::StuntsLevel, mission, shown);
  // Only finishing the newest unlocked course opens the next one. With 3 unlocked, finishing 3
  // stores 4, while replaying 1 leaves 3. A side trip from the city, marked by GamePlayToStunts,
  // unlocks nothing.
  if (keys::Get(store, keys::GamePlayToStunts) == 0 &&
      mission == keys::Get(store, keys::TotalUnlockedEvents_Stunts))
    keys::Set(store, keys::TotalUnlockedEvents_Stunts, mission + 1);
  keys::Set(store, keys::StarsLevel, mission, stars);
  if (clock)
    if (StarReveal* fx = clock->starFx ? clock->starFx->GetComponent<StarReveal>() : nullptr) fx->Show(stars);
  log().Infof("Stunt course {} finished in {} with {} stars", mission, shown, stars);
  if (StuntGhost* ghost = StuntGhost::instance.get()) ghost->OnFinished(shown);

  // Held as a Ref, not a raw pointer, because the car may be destroyed during the wait.
  Ref<GameObject> car = manager ? manager->currentPlayer : Ref<GameObject>();
  co_await WaitSeconds(0.2f);
  if (GameObject* c = car.get())
    if (auto* rb = c->GetComponent<Rigidbody>()) rb->isKinematic = true;
  co_await WaitSeconds(1.8f);
  // Fetched again because the pointer from before the waits may be stale; without a manager there
  // is no screen to show.
  manager = StuntsMissionManager::instance.get();
  if (!manager) co_return;
  if (AudioSource* a = manager->FinishPoint_Music.get()) a->Play();
  if (AudioSource* a = manager->GameplayMusic.get()) a->Stop();
  if (GameObject* o = manager->VictoryEffects.get()) o->SetActive(true);
  if (GameObject* o = manager->MissionCompleteScreen.get()) o->SetActive(true);
}

}  // namespace tv
