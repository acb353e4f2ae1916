/*
 * Draws the parking level list from progress in the store and handles choosing or unlocking a
 * level. One number, the highest open level, decides the locks, the stars and which level offers a
 * video. Watching that video leads through WatchRewardedToUnlock to RewardedLevel, which opens the
 * level and launches it at once.
 */
#include "game/parking/ParkingEventsManager.h"

#include "game/ads/AdsManager.h"
#include "game/data/Keys.h"
#include "game/flow/ModeLaunch.h"
#include "game/flow/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenAnimation.h"

namespace tv {

void ParkingEventsManager::RegisterOperations() {
  Field("EmptyStar", &ParkingEventsManager::EmptyStar);
  Field("FilledStar", &ParkingEventsManager::FilledStar);
  Op("GetRewardedButtonRef", &ParkingEventsManager::GetRewardedButtonRef);
  Op("UpdateStuntsEventsUI", &ParkingEventsManager::UpdateStuntsEventsUI);
  Op("SelectParkingEvent", &ParkingEventsManager::SelectParkingEvent);
  Op("ShowRewardedBtn", &ParkingEventsManager::ShowRewardedBtn);
  Op("WatchRewardedToUnlock", &ParkingEventsManager::WatchRewardedToUnlock);
  Op("RewardedLevel", &ParkingEventsManager::RewardedLevel);
  Op("PlayBtnAnimations", &ParkingEventsManager::PlayBtnAnimations);
}

void ParkingEventsManager::OnStart() {
  // Must come first: the refresh ends in ShowRewardedBtn, which needs the buttons found here.
  GetRewardedButtonRef();
  UpdateStuntsEventsUI();
}

void ParkingEventsManager::GetRewardedButtonRef() {
  for (auto& m : missions) {
    // A level without a button, or whose button has no such child, gets a null rewardedLevelBtn
    // and simply offers no video.
    Transform* child = m.button ? m.button->transform()->GetChild(5) : nullptr;
    m.rewardedLevelBtn = child ? child->gameObject()->GetComponent<Button>() : nullptr;
  }
}

int ParkingEventsManager::HighestUnlocked() {
  Store& store = ProgressStore(engine());
  int u = keys::Get(store, keys::TotalUnlockedEvents_Parking);
  if (u < 0) {
    log().Warningf("ParkingEventsManager: TotalUnlockedEvents_Parking is {}; level 0 stays open", u);
    u = 0;
  }
  return u;
}

void ParkingEventsManager::UpdateStuntsEventsUI() {
  Store& store = ProgressStore(engine());
  int u = HighestUnlocked();
  for (int i = 0; i < int(missions.size()); ++i) {
    Missions& m = missions[i];
    // u is an index, not a count: with u = 2, levels 0, 1 and 2 are open and level 3 offers the
    // video.
    bool open = i <= u;
    if (m.button) m.button->interactable = open;
    if (m.Star) m.Star->gameObject()->SetActive(open);
    if (m.Lock) {
      m.Lock->gameObject()->SetActive(!open);
      m.Lock->color = open ? colors.imgEnabled : colors.imgDisabled;
    }
    if (m.Number) m.Number->color = open ? colors.txtEnabled : colors.txtDisabled;
    if (open && m.Star) m.Star->sprite = keys::Has(store, keys::ParkingStars, i) ? FilledStar : EmptyStar;
  }
  ShowRewardedBtn();
}

void ParkingEventsManager::SelectParkingEvent(int index) {
  if (index < 0 || index >= int(missions.size())) {
    log().Warningf("ParkingEventsManager: no parking level {}; keeping the selection", index);
    return;
  }
  keys::Set(ProgressStore(engine()), keys::CurrentSelectedParkingEvent, index);
}

void ParkingEventsManager::ShowRewardedBtn() {
  // The listener passes no level; WatchRewardedToUnlock works it out when pressed, so a listener
  // kept across refreshes stays correct.
  unlockButton_.Show(missions, HighestUnlocked() + 1, [this] { WatchRewardedToUnlock(); });
}

void ParkingEventsManager::WatchRewardedToUnlock() {
  int next = HighestUnlocked() + 1;
  if (next >= int(missions.size())) {
    log().Warning("ParkingEventsManager: every parking level is open; nothing to unlock");
    return;
  }
  // Kept in a field because RewardedLevel runs later, from the ad callback, and takes no argument.
  rewardedLevelNum = next;
  if (AdsManager* ads = AdsManager::instance.get()) ads->_ShowRewardedAd([this] { RewardedLevel(); });
  else log().Warning("ParkingEventsManager: no AdsManager; no video to unlock with");
}

// Relies on WatchRewardedToUnlock having set rewardedLevelNum. With level 2 the highest open, both
// keys become 3 before the launch, so level 3 is selected and stays open afterwards.
void ParkingEventsManager::RewardedLevel() {
  Store& store = ProgressStore(engine());
  keys::Set(store, keys::CurrentSelectedParkingEvent, rewardedLevelNum);
  keys::Set(store, keys::TotalUnlockedEvents_Parking, rewardedLevelNum);
  keys::SetFlag(store, keys::GamePlayToParking, false);  // played from the list, as its level buttons do
  LaunchMode(*this, scenes::Gameplay_Parking);
}

void ParkingEventsManager::PlayBtnAnimations() {
  for (auto& m : missions)
    if (m.button) TweenAnimation::RestartAll(*m.button->gameObject());
}

}  // namespace tv
