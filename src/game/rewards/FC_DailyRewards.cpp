/*
 * Runs the daily-reward calendar from stored state: Initialize loads the times and the day index,
 * then a coroutine keeps comparing the claim time with the clock and switches between ready and
 * waiting. ClaimReward records the times, credits the day through the reward methods and moves the
 * index on. Readiness rests on the claim time and nextRewardDelay, while the countdown text,
 * rewritten on frames, rests on the stored end time. Painting reads nextRewardIndex and
 * isRewardReady, so both must be set before UpdateRewardUI runs.
 */
#include "game/rewards/FC_DailyRewards.h"

#include "game/data/Keys.h"
#include "game/rewards/FC_CustomRewardMethods.h"
#include "game/rewards/FC_DailyRewardButton.h"
#include "game/rewards/RewardDateTime.h"
#include "platform/core/Engine.h"

namespace tv {

namespace {
// Normal and disabled tints of a day button until buttons carry their own colour sets.
constexpr glm::vec4 kNormalTint{1, 1, 1, 1};
constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};
}  // namespace

void FC_DailyRewards::RegisterOperations() {
  Field("rewardsCanvas", &FC_DailyRewards::rewardsCanvas);
  Field("remainingTimeObject", &FC_DailyRewards::remainingTimeObject);
  Field("claimButton", &FC_DailyRewards::claimButton);
  Field("iconCashSprite", &FC_DailyRewards::iconCashSprite);
  Field("iconDiamondSprite", &FC_DailyRewards::iconDiamondSprite);
  Field("iconSpecialSprite", &FC_DailyRewards::iconSpecialSprite);
  Field("rewardMethods", &FC_DailyRewards::rewardMethods);
  Field("rewardsButton", &FC_DailyRewards::rewardsButton);
  Field("Timer", &FC_DailyRewards::Timer);
  Field("checkForRewardDelay", &FC_DailyRewards::checkForRewardDelay);
  Op("Initialize", &FC_DailyRewards::Initialize);
  Op("ClaimReward", &FC_DailyRewards::ClaimReward);
  Op("CloseDailyRewards", &FC_DailyRewards::CloseDailyRewards);
  Op("OpenDailyRewards", &FC_DailyRewards::OpenDailyRewards);
  Op("ActivateReward", &FC_DailyRewards::ActivateReward);
  Op("DeactivateReward", &FC_DailyRewards::DeactivateReward);
  Op("UpdateRewardUI", &FC_DailyRewards::UpdateRewardUI);
  Op("ScheduleTime", &FC_DailyRewards::ScheduleTime);
}

// A clock registered with the engine wins; the fallback holds no state, so one static object
// serves repeated calls.
LocalDateTime FC_DailyRewards::Now() const {
  if (const LocalClock* clock = engine().Get<LocalClock>()) return clock->Now();
  static const SystemLocalClock system;
  return system.Now();
}

// Passes the current time to Parse to settle texts whose day and month could be swapped. One
// unreadable text is remembered, so a repeat stays quiet until a different unreadable one comes
// along.
std::optional<LocalDateTime> FC_DailyRewards::StoredTime(std::string_view key, const std::string& text) {
  auto t = RewardDateTime::Parse(text, Now());
  if (!t && text != warnedText_) {
    warnedText_ = text;
    log().Warningf("FC_DailyRewards: cannot read the stored time \"{}\" of {}; the reward counts as ready", text, key);
  }
  return t;
}

FC_DailyRewardButton* FC_DailyRewards::DayAt(int index) const {
  if (index < 0 || index >= int(rewardsButton.size()) || !rewardsButton[index]) return nullptr;
  return rewardsButton[index]->GetComponent<FC_DailyRewardButton>();
}

void FC_DailyRewards::Initialize() {
  Store& store = ProgressStore(engine());
  // NextRewardTime starts out as a valid-looking 1970 date, so hasNextRewardTime_ is what tells a
  // loaded end time from none.
  std::string next = keys::Get(store, keys::NextReward_Datetime);
  if (!next.empty())
    if (auto t = StoredTime(keys::NextReward_Datetime.name, next)) {
      NextRewardTime = *t;
      hasNextRewardTime_ = true;
    }
  // The countdown's end is the claim plus a day; a claim time that still reads can stand in
  // for an end time that does not.
  if (!next.empty() && !hasNextRewardTime_ && keys::Has(store, keys::Reward_Claim_Datetime))
    if (auto claimed = RewardDateTime::Parse(keys::Get(store, keys::Reward_Claim_Datetime), Now())) {
      // A claim at 10:00 on the 5th gives an end at 10:00 on the 6th. The claim text is parsed
      // directly here, without StoredTime, so if it is unreadable the warning comes from the check
      // loop.
      NextRewardTime = LocalDateTime{claimed->ms + kMsPerDay};
      hasNextRewardTime_ = true;
    }
  nextRewardIndex = keys::Get(store, keys::Next_Reward_Index);
  // With seven buttons a stored 7 falls back to 0. An empty button list skips the upper check, so
  // the stored position is kept.
  if (nextRewardIndex < 0 || (!rewardsButton.empty() && nextRewardIndex >= int(rewardsButton.size()))) {
    log().Warningf("FC_DailyRewards: Next_Reward_Index {} is outside the calendar of {} days; starting at day 1",
                   nextRewardIndex, rewardsButton.size());
    nextRewardIndex = 0;
  }
  // With no claim on record the first day is ready at once, without waiting for the loop's
  // verdict.
  if (!keys::Has(store, keys::Reward_Claim_Datetime) || keys::Get(store, keys::Reward_Claim_Datetime).empty())
    isRewardReady = true;
  // Initialize can also be called as an operation; stopping the earlier loop first keeps two of
  // them from running side by side.
  StopAllCoroutines();
  StartCoroutine(CheckForRewards());
  UpdateRewardUI();
}

Task FC_DailyRewards::CheckForRewards() {
  while (true) {
    Store& store = ProgressStore(engine());
    if (keys::Has(store, keys::Reward_Claim_Datetime)) {
      std::string text = keys::Get(store, keys::Reward_Claim_Datetime);
      auto claimed = StoredTime(keys::Reward_Claim_Datetime.name, text);
      if (claimed) {
        // With the delay at 23, a claim 22.5 hours old keeps the reward waiting and one of exactly
        // 23 hours makes it ready. The division is done in double so that part hours count.
        elapsedHours = double(Now().ms - claimed->ms) / double(kMsPerHour);
        if (elapsedHours >= nextRewardDelay) ActivateReward();
        else DeactivateReward();
      } else {
        ActivateReward();
      }
    } else {
      ActivateReward();
    }
    // A zero or negative delay from the scene becomes 0.1 s, so the loop still pauses between
    // rounds.
    co_await WaitSeconds(checkForRewardDelay > 0 ? checkForRewardDelay : 0.1f);
  }
}

// Called again on each ready round of the check loop, so it must stay repeatable. The flag comes
// first because UpdateRewardUI reads it.
void FC_DailyRewards::ActivateReward() {
  isRewardReady = true;
  UpdateRewardUI();
  if (remainingTimeObject) remainingTimeObject->SetActive(false);
  if (claimButton) claimButton->SetActive(true);
}

void FC_DailyRewards::DeactivateReward() {
  isRewardReady = false;
  UpdateRewardUI();
  if (remainingTimeObject) remainingTimeObject->SetActive(true);
  if (claimButton) claimButton->SetActive(false);
}

// The index is not range-checked here, so callers must do it; an empty button slot is skipped.
void FC_DailyRewards::PaintDay(int index, bool ready) {
  Button* button = rewardsButton[index].get();
  if (!button) return;
  button->interactable = ready;
  glm::vec4 tint = ready ? kNormalTint : kDisabledTint;
  if (auto* day = button->GetComponent<FC_DailyRewardButton>()) {
    if (day->rewardIcon) day->rewardIcon->color = tint;
    if (day->rewardText) day->rewardText->color = tint;
    if (day->dayText) day->dayText->color = tint;
  }
}

// At most one day is lit: the current one, and that only while its reward is ready.
void FC_DailyRewards::UpdateRewardUI() {
  for (int i = 0; i < int(rewardsButton.size()); ++i) PaintDay(i, i == nextRewardIndex && isRewardReady);
}

void FC_DailyRewards::ClaimReward() {
  // The claim button shows only while a reward is ready; a second press in the same moment (or a
  // script calling this directly) must not pay the day twice.
  if (!isRewardReady) {
    log().Warning("FC_DailyRewards: no reward is ready; the claim is ignored");
    return;
  }
  Store& store = ProgressStore(engine());
  LocalDateTime now = Now();
  keys::Set(store, keys::Reward_Claim_Datetime, RewardDateTime::Format(now));
  std::string next = RewardDateTime::Format(LocalDateTime{now.ms + kMsPerDay});
  keys::Set(store, keys::NextReward_Datetime, next);
  // Reading the text back drops the milliseconds, so the countdown aims at the same second now as
  // it will after a restart.
  NextRewardTime = *RewardDateTime::Parse(next);
  hasNextRewardTime_ = true;

  if (nextRewardIndex >= 0 && nextRewardIndex < int(rewardsButton.size())) PaintDay(nextRewardIndex, false);
  if (FC_DailyRewardButton* day = DayAt(nextRewardIndex)) {
    if (rewardMethods) {
      // A Special day matches neither branch: nothing is credited, but the calendar still moves on
      // below.
      if (day->_reward == FC_DailyRewardButton::Reward::Cash) rewardMethods->GiveCashReward();
      else if (day->_reward == FC_DailyRewardButton::Reward::Diamond) rewardMethods->GiveDiamondReward();
    } else {
      log().Warning("FC_DailyRewards: no reward methods; nothing credited");
    }
  }
  // With seven days, 3 goes to 4 and 6 goes back to 0. The cast to int matters for an empty list:
  // the limit is then -1 and the index becomes 0, where an unsigned size minus one would wrap to a
  // huge number.
  nextRewardIndex = nextRewardIndex >= int(rewardsButton.size()) - 1 ? 0 : nextRewardIndex + 1;
  keys::Set(store, keys::Next_Reward_Index, nextRewardIndex);
  isRewardReady = false;
  DeactivateReward();
}

void FC_DailyRewards::CloseDailyRewards() {
  if (rewardsCanvas) rewardsCanvas->SetActive(false);
}

void FC_DailyRewards::ScheduleTime() {
  Store& store = ProgressStore(engine());
  // Until an end time is both stored and loaded, the Timer text is left alone.
  if (keys::Get(store, keys::NextReward_Datetime).empty() || !hasNextRewardTime_) return;
  timecounter = RewardDateTime::FormatCountdown(NextRewardTime.ms - Now().ms);
  if (Timer) Timer->text = "Next Reward: " + timecounter;
}

}  // namespace tv
