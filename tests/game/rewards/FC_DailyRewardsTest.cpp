// The daily-reward calendar: first claim, the 23-hour wait with its countdown, wrapping, the
// reward kinds, and stored times that are old, regional or unreadable.
#include <gtest/gtest.h>

#include <limits>

#include "game/ads/AdsManager.h"
#include "game/rewards/FC_CustomRewardMethods.h"
#include "game/rewards/FC_DailyRewardButton.h"
#include "game/rewards/FC_DailyRewards.h"
#include "game/rewards/RewardDateTime.h"
#include "support/GameFixture.h"

namespace tv::test {
namespace {

using Reward = FC_DailyRewardButton::Reward;

// The fixture runs the calendar against an in-memory set-up whose clock stands at 15:00 on 23
// December 2026 and moves only through Advance. Frames run the calendar's loops without moving
// that clock, so a test moves the clock first and then steps frames to let the calendar notice.
// Stored values from an earlier session must be written before Build, so that the calendar finds
// them when it starts.
struct DailyRewardsTest : ::testing::Test, GameFixture {
  FixedLocalClock clock{*RewardDateTime::FromFields(2026, 12, 23, 15, 0, 0)};
  FC_DailyRewards* calendar = nullptr;
  GameObject* claim = nullptr;
  GameObject* waiting = nullptr;
  Text* timer = nullptr;
  std::vector<Button*> days;

  DailyRewardsTest() { t.engine.Provide<LocalClock>(&clock); }

  // Seven days: cash 100, 200, diamonds 5, cash 400, 500, special, diamonds 10.
  void Build() {
    World::Batch batch(world);
    GameObject* panel = world.CreateObject("DailyRewardPanel");
    calendar = panel->AddComponent<FC_DailyRewards>();
    calendar->rewardsCanvas = panel;
    calendar->rewardMethods = panel->AddComponent<FC_CustomRewardMethods>();
    claim = world.CreateObject("claimButton", panel->transform());
    claim->AddComponent<Button>()->onClick.Bind(calendar, "ClaimReward");
    calendar->claimButton = claim;
    waiting = world.CreateObject("remainingTimeObject", panel->transform());
    calendar->remainingTimeObject = waiting;
    timer = world.CreateObject("Timer", waiting->transform())->AddComponent<Text>();
    calendar->Timer = timer;
    // The position in this table is the day index everywhere: the button's rewardDay, its place in
    // rewardsButton, the value ReadyDay returns and the stored Next_Reward_Index. The amounts are
    // all different within a kind, so a total shows which days were paid.
    const std::pair<Reward, int> rewards[] = {{Reward::Cash, 100}, {Reward::Cash, 200},   {Reward::Diamond, 5},
                                              {Reward::Cash, 400}, {Reward::Cash, 500},   {Reward::Special, 1},
                                              {Reward::Diamond, 10}};
    for (int i = 0; i < 7; ++i) {
      GameObject* o = world.CreateObject("DayBtn_" + std::to_string(i), panel->transform());
      auto* b = o->AddComponent<Button>();
      auto* d = o->AddComponent<FC_DailyRewardButton>();
      d->rewardDay = FC_DailyRewardButton::RewardDay(i);
      d->_reward = rewards[i].first;
      d->rewardValue = rewards[i].second;
      d->rewardText = world.CreateObject("rewardText", o->transform())->AddComponent<Text>();
      d->dayText = world.CreateObject("dayText", o->transform())->AddComponent<Text>();
      d->rewardIcon = world.CreateObject("rewardIcon", o->transform())->AddComponent<Image>();
      calendar->rewardsButton.push_back(b);
      days.push_back(b);
    }
  }
  // Pressing the button, rather than calling the calendar, also checks the onClick binding by
  // name. A failed ASSERT here leaves only this helper, and the calling test carries on with its
  // next line.
  void Claim() { ASSERT_TRUE(claim->GetComponent<Button>()->Press()); }
  int Cash() { return store->GetInt("TotalCash"); }
  int Diamonds() { return store->GetInt("TotalDiamond"); }
  // Gives the index of the one interactable day, or -1 when no day can be claimed. A second
  // interactable day fails the test on the spot; EXPECT is used because ASSERT cannot return from
  // a function with a result.
  int ReadyDay() const {
    int ready = -1;
    for (int i = 0; i < int(days.size()); ++i)
      if (days[i]->interactable) { EXPECT_EQ(ready, -1) << "two days ready"; ready = i; }
    return ready;
  }
};

TEST_F(DailyRewardsTest, FirstLaunchOffersDayOneAndAClaimStartsTheWait) {
  Build();
  t.Frames(1);
  EXPECT_TRUE(calendar->isRewardReady);
  EXPECT_TRUE(claim->activeSelf());
  EXPECT_FALSE(waiting->activeSelf());
  EXPECT_EQ(ReadyDay(), 0);
  EXPECT_EQ(timer->text, "");  // no countdown before the first claim
  EXPECT_EQ(days[0]->GetComponent<FC_DailyRewardButton>()->dayText->text, "Day 1");
  EXPECT_EQ(days[2]->GetComponent<FC_DailyRewardButton>()->rewardText->text, "Diamond: 5");
  EXPECT_EQ(days[5]->GetComponent<FC_DailyRewardButton>()->rewardIcon->sprite, "icon_gift");

  Claim();
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(store->GetInt("Next_Reward_Index"), 1);
  // Two spans are at work: the stored end time lies 24 hours after the claim, while the reward
  // becomes ready after 23 hours. The countdown runs to the stored end, so it still shows about an
  // hour when the next claim opens.
  EXPECT_EQ(store->GetString("Reward_Claim_Datetime"), "2026-12-23T15:00:00");
  EXPECT_EQ(store->GetString("NextReward_Datetime"), "2026-12-24T15:00:00");
  EXPECT_FALSE(claim->activeSelf());
  EXPECT_TRUE(waiting->activeSelf());
  EXPECT_EQ(ReadyDay(), -1);

  // Advance takes milliseconds. One of them leaves 23:59:59.999 of the 24 hours, and the countdown
  // drops the fraction.
  clock.Advance(1);  // a moment later
  t.Frames(1);
  EXPECT_EQ(timer->text, "Next Reward: 23:59:59");

  // With the 1 ms from before, 22:59:58.001 have passed since the claim, 1.999 s too few. To the
  // 24-hour end 1:00:01.999 remain, shown as 01:00:01.
  clock.Advance(23 * kMsPerHour - 2000);
  t.Seconds(2.1);
  EXPECT_FALSE(calendar->isRewardReady) << "a second short of 23 hours";
  EXPECT_EQ(timer->text, "Next Reward: 01:00:01");
  clock.Advance(2000);
  t.Seconds(2.1);  // the readiness loop looks every 2 s
  EXPECT_TRUE(calendar->isRewardReady);
  EXPECT_EQ(ReadyDay(), 1);
  Claim();
  EXPECT_EQ(Cash(), 300);
}

TEST_F(DailyRewardsTest, ARewardAtTheTopOfTheRangeSaturates) {
  Build();
  // Only 50 fits below the top of int, while day one pays 100, so a plain addition would overflow.
  store->SetInt("TotalCash", std::numeric_limits<int>::max() - 50);
  t.Frames(1);
  Claim();
  EXPECT_EQ(Cash(), std::numeric_limits<int>::max());
}

TEST_F(DailyRewardsTest, ClaimsRunThroughTheWeekPayingEachKindAndWrap) {
  Build();
  t.Frames(1);
  for (int day = 0; day < 7; ++day) {
    ASSERT_TRUE(calendar->isRewardReady) << day;
    Claim();
    // 30 hours exceed the 23-hour wait on each pass, and the 2.1 s that follow let the readiness
    // loop see it. After the seventh claim the index wraps from 6 to 0.
    clock.Advance(30 * kMsPerHour);  // missing days neither resets nor skips
    t.Seconds(2.1);
  }
  // The special day adds to neither total: the sums hold the four cash days, 1200, and the two
  // diamond days, 15.
  EXPECT_EQ(Cash(), 100 + 200 + 400 + 500);
  EXPECT_EQ(Diamonds(), 5 + 10);
  EXPECT_EQ(store->GetInt("Next_Reward_Index"), 0);
  EXPECT_EQ(ReadyDay(), 0);
}

TEST_F(DailyRewardsTest, AClaimIsPaidOnceEvenWhenPressedAgain) {
  Build();
  t.Frames(1);
  // The calls bypass the button, which is hidden after the first claim and so could not show this
  // rule. ClaimReward itself has to refuse the second call, with no clock change or frame in
  // between.
  calendar->ClaimReward();
  calendar->ClaimReward();  // e.g. a double tap before the button hides, or a script
  EXPECT_EQ(Cash(), 100);
  EXPECT_EQ(store->GetInt("Next_Reward_Index"), 1);
}

TEST_F(DailyRewardsTest, ReadsRegionalTimesOfOlderStores) {
  // Claimed an hour ago by a build that wrote the US regional form.
  store->SetString("Reward_Claim_Datetime", "12/23/2026 2:00:00 PM");
  // With the clock at 15:00 on the 23rd, an end at 14:00 on the 24th leaves exactly 23 hours, and
  // the claim at 14:00 is one hour old. Neither 23 nor 24 can be a month, so the day and month are
  // not in doubt.
  store->SetString("NextReward_Datetime", "12/24/2026 2:00:00 PM");
  store->SetInt("Next_Reward_Index", 3);
  Build();
  t.Frames(1);
  EXPECT_FALSE(calendar->isRewardReady);
  EXPECT_EQ(timer->text, "Next Reward: 23:00:00");
  EXPECT_NEAR(calendar->elapsedHours, 1.0, 1e-9);
  // One hour plus 22 makes exactly 23, so the limit itself already counts as ready. The clock then
  // reads 13:00 on the 24th, which is the claim time stored below.
  clock.Advance(22 * kMsPerHour);
  t.Seconds(2.1);
  EXPECT_TRUE(calendar->isRewardReady);
  EXPECT_EQ(ReadyDay(), 3);
  Claim();
  EXPECT_EQ(Cash(), 400);
  EXPECT_EQ(store->GetString("Reward_Claim_Datetime"), "2026-12-24T13:00:00");  // rewritten invariant
}

TEST_F(DailyRewardsTest, AnUnreadableTimeCountsAsReadyAndKeepsTheCalendarPlace) {
  store->SetString("Reward_Claim_Datetime", "vendredi 13 \xC3\xA0 midi");
  store->SetString("NextReward_Datetime", "\xFF\xFE garbage");
  store->SetInt("Next_Reward_Index", 4);
  Build();
  // The count of 2 below stands for the two stored texts; with a pass every 2 s, a warning on each
  // pass would push it higher.
  t.Seconds(5);  // several passes of the readiness loop
  EXPECT_TRUE(calendar->isRewardReady);
  EXPECT_EQ(ReadyDay(), 4);
  EXPECT_EQ(t.engine.log().Count("cannot read the stored time"), 2u) << "one warning per text, not per pass";
  EXPECT_EQ(timer->text, "");
  Claim();
  EXPECT_EQ(Cash(), 500);
  EXPECT_EQ(store->GetInt("Next_Reward_Index"), 5);
  EXPECT_FALSE(calendar->isRewardReady);
}

// The missing end is rebuilt as claim time plus 24 hours: 14:00 on the 23rd gives 14:00 on the
// 24th, 23 hours from the clock's 15:00. Only the end text is unreadable, hence a single warning.
TEST_F(DailyRewardsTest, AReadableClaimTimeStandsInForAnUnreadableEndTime) {
  store->SetString("Reward_Claim_Datetime", "23.12.2026 14:00:00");
  store->SetString("NextReward_Datetime", "??");
  Build();
  t.Frames(1);
  EXPECT_FALSE(calendar->isRewardReady);
  EXPECT_EQ(timer->text, "Next Reward: 23:00:00");
  EXPECT_EQ(t.engine.log().Count("cannot read the stored time"), 1u);
}

TEST_F(DailyRewardsTest, ClockSetBackKeepsWaitingAndBadIndexStartsAtDayOne) {
  // This claim lies 19 hours ahead of the clock, so the elapsed time is negative and the wait goes
  // on. The index 12 does not fit the seven days 0 to 6 and falls back to 0 with a log entry.
  store->SetString("Reward_Claim_Datetime", "2026-12-24T10:00:00");  // "in the future"
  store->SetInt("Next_Reward_Index", 12);
  Build();
  t.Frames(1);
  EXPECT_FALSE(calendar->isRewardReady);
  EXPECT_LT(calendar->elapsedHours, 0);
  EXPECT_EQ(calendar->nextRewardIndex, 0);
  EXPECT_TRUE(Logged("Next_Reward_Index 12 is outside"));
}

}  // namespace
}  // namespace tv::test
