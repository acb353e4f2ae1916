/*
 * Turns the saved stunt progress into the look of the level list and opens one more level after a
 * rewarded video. A single stored number, the highest open index, decides for each row whether it
 * can be pressed and what it shows; HighestUnlocked reads it afresh for every use. The unlock
 * buttons must be found before the first refresh, which ends by placing the video offer. The video
 * then leads from WatchRewardedToUnlock to RewardedLevel, which saves the new index and launches
 * the stunt scene.
 */
#include "game/stunts/StuntsEventsManager.h"

#include <algorithm>

#include "game/ads/AdsManager.h"
#include "game/data/Keys.h"
#include "game/flow/ModeLaunch.h"
#include "game/flow/SceneNames.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenAnimation.h"

namespace tv {

void StuntsEventsManager::RegisterOperations() {
  Field("Stars_Filled", &StuntsEventsManager::Stars_Filled);
  Op("GetRewardedButtonRef", &StuntsEventsManager::GetRewardedButtonRef);
  Op("UpdateStuntsEventsUI", &StuntsEventsManager::UpdateStuntsEventsUI);
  Op("SelectStuntsEvent", &StuntsEventsManager::SelectStuntsEvent);
  Op("ShowRewardedBtn", &StuntsEventsManager::ShowRewardedBtn);
  Op("WatchRewardedToUnlock", &StuntsEventsManager::WatchRewardedToUnlock);
  Op("RewardedLevel", &StuntsEventsManager::RewardedLevel);
  Op("PlayBtnAnimations", &StuntsEventsManager::PlayBtnAnimations);
}

void StuntsEventsManager::OnStart() {
  GetRewardedButtonRef();
  UpdateStuntsEventsUI();
}

void StuntsEventsManager::GetRewardedButtonRef() {
  for (auto& m : missions) {
    // The unlock button is found by position, not by name, so reordering the children in the scene
    // changes what is picked. A missing button, child or Button component leaves null in the row.
    Transform* child = m.button ? m.button->transform()->GetChild(5) : nullptr;
    m.rewardedLevelBtn = child ? child->gameObject()->GetComponent<Button>() : nullptr;
  }
}

// A stored index below 0 would lock level 0, which is always open.
int StuntsEventsManager::HighestUnlocked() {
  Store& store = ProgressStore(engine());
  int u = keys::Get(store, keys::TotalUnlockedEvents_Stunts);
  if (u < 0) {
    // Only the returned value is corrected. The store keeps the negative number, so the warning
    // comes back on later calls.
    log().Warningf("StuntsEventsManager: TotalUnlockedEvents_Stunts is {}; level 0 stays open", u);
    u = 0;
  }
  // There is no upper limit: an index at or past the end simply opens the whole list.
  return u;
}

void StuntsEventsManager::UpdateStuntsEventsUI() {
  Store& store = ProgressStore(engine());
  int u = HighestUnlocked();
  for (int i = 0; i < int(missions.size()); ++i) {
    Missions& m = missions[i];
    // The stored index is itself open: with u = 2, levels 0, 1 and 2 can be pressed and level 3 is
    // the first locked one.
    bool open = i <= u;
    if (m.button) m.button->interactable = open;
    if (m.BestTime) m.BestTime->gameObject()->SetActive(open);
    if (m.Star) m.Star->gameObject()->SetActive(open);
    if (m.Lock) {
      m.Lock->gameObject()->SetActive(!open);
      m.Lock->color = open ? colors.imgEnabled : colors.imgDisabled;
    }
    if (m.Number) m.Number->color = open ? colors.txtEnabled : colors.txtDisabled;
    // The star and time of a locked row were just hidden, so there is nothing to fill in.
    if (!open) continue;
    if (m.Star && !Stars_Filled.empty()) {
      int s = keys::Has(store, keys::StarsLevel, i) ? keys::Get(store, keys::StarsLevel, i) : 0;
      if (s < 0 || s >= int(Stars_Filled.size())) {
        log().Warningf("StuntsEventsManager: StarsLevel{} holds {}; showing it as {}", i, s,
                       std::clamp(s, 0, int(Stars_Filled.size()) - 1));
        // With four pictures, a stored 7 shows as 3 and a stored -1 as 0; without this the lookup
        // below would read outside the list.
        s = std::clamp(s, 0, int(Stars_Filled.size()) - 1);
      }
      m.Star->sprite = Stars_Filled[s];
    }
    if (m.BestTime)
      m.BestTime->text = "Best: " + (keys::Has(store, keys::StuntsLevel, i) ? keys::Get(store, keys::StuntsLevel, i)
                                                                             : std::string("00:00"));
  }
  ShowRewardedBtn();
}

void StuntsEventsManager::SelectStuntsEvent(int index) {
  // The stored selection decides which course the stunt scene spawns, so an index outside the list
  // must not reach it.
  if (index < 0 || index >= int(missions.size())) {
    log().Warningf("StuntsEventsManager: no stunt level {}; keeping the selection", index);
    return;
  }
  keys::Set(ProgressStore(engine()), keys::CurrentSelectedStuntEvent, index);
}

void StuntsEventsManager::ShowRewardedBtn() {
  // With u = 2 the offer is for level 3. When everything is open, the index passed lies past the
  // last row.
  unlockButton_.Show(missions, HighestUnlocked() + 1, [this] { WatchRewardedToUnlock(); });
}

void StuntsEventsManager::WatchRewardedToUnlock() {
  int next = HighestUnlocked() + 1;
  if (next >= int(missions.size())) {
    log().Warning("StuntsEventsManager: every stunt level is open; nothing to unlock");
    return;
  }
  // The reward callback carries no level number, so the choice is kept here for RewardedLevel to
  // read.
  rewardedLevelNum = next;
  if (AdsManager* ads = AdsManager::instance.get()) ads->_ShowRewardedAd([this] { RewardedLevel(); });
  else log().Warning("StuntsEventsManager: no AdsManager; no video to unlock with");
}

void StuntsEventsManager::RewardedLevel() {
  Store& store = ProgressStore(engine());
  keys::Set(store, keys::CurrentSelectedStuntEvent, rewardedLevelNum);
  // Because the highest index counts as open, storing the level's own index is enough: 3 opens
  // levels 0 to 3.
  keys::Set(store, keys::TotalUnlockedEvents_Stunts, rewardedLevelNum);
  keys::SetFlag(store, keys::GamePlayToStunts, false);  // played from the list, as its level buttons do
  LaunchMode(*this, scenes::Gameplay_Stunts);
}

void StuntsEventsManager::PlayBtnAnimations() {
  for (auto& m : missions)
    if (m.button) TweenAnimation::RestartAll(*m.button->gameObject());
}

}  // namespace tv
