#pragma once
// The daily-reward calendar: seven day buttons paid in order, one claim per claim interval,
// wrapping from the last day to the first; missed days neither reset nor skip the calendar.
//
// Claim times are stored as invariant text (RewardDateTime). A stored time that cannot be read,
// whatever wrote it, counts as "reward ready" with a logged warning: the player is never locked
// out and the calendar position ("Next_Reward_Index") is kept.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/rewards/LocalClock.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tv {

class FC_CustomRewardMethods;
class FC_DailyRewardButton;

class FC_DailyRewards : public Component {
 public:
  enum class SystemType { Daily = 0, Hourly = 1 };

  SystemType systemType = SystemType::Daily;  // a scene setting nothing reads
  Ref<GameObject> rewardsCanvas;
  Ref<GameObject> remainingTimeObject;
  Ref<Text> remainingTimeText;  // not written
  Ref<GameObject> claimButton;
  std::string iconCashSprite = "icon_cash";
  std::string iconDiamondSprite = "icon_diamond";
  std::string iconSpecialSprite = "icon_gift";
  Ref<FC_CustomRewardMethods> rewardMethods;
  std::vector<Ref<Button>> rewardsButton;
  Ref<Text> Timer;
  std::string timecounter;
  double nextRewardDelay = 23.0;     // hours between claims
  float checkForRewardDelay = 2.0f;  // seconds of game time between readiness checks
  int nextRewardIndex = 0;
  bool isRewardReady = false;
  double elapsedHours = 0;
  LocalDateTime NextRewardTime;

  inline static Ref<FC_DailyRewards> instance;

  void OnEnable() override { SetInstance(instance); }
  void OnStart() override { Initialize(); }
  void OnFrame() override { ScheduleTime(); }
  void RegisterOperations() override;

  void Initialize();
  void ClaimReward();
  void CloseDailyRewards();
  void OpenDailyRewards() {}  // the scene's wiring shows the panel
  void ActivateReward();
  void DeactivateReward();
  void UpdateRewardUI();
  void ScheduleTime();
  Task CheckForRewards();

  // The day component of the button at `index`; null when out of range or missing.
  FC_DailyRewardButton* DayAt(int index) const;

 private:
  LocalDateTime Now() const;
  // The stored claim time, or nothing (with one warning per text) when it cannot be read.
  std::optional<LocalDateTime> StoredTime(std::string_view key, const std::string& text);
  void PaintDay(int index, bool ready);
  std::string warnedText_;  // the unreadable text already warned about, so a 2 s loop logs once
  bool hasNextRewardTime_ = false;
};

}  // namespace tv
