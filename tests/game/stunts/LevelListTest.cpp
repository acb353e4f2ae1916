// The stunt and parking level lists: locks, stars, times, the video unlock of the next level and
// the launch it leads to.
#include <gtest/gtest.h>

#include "../shell/MenuFixture.h"
#include "game/parking/ParkingEventsManager.h"
#include "game/stunts/StuntsEventsManager.h"

namespace tv::test {
namespace {

// A list entry as the menu builds it: the unlock button is the level button's sixth child.
template <class Manager>
void AddEntry(World& w, GameObject* list, Manager* mgr, int i) {
  // The Name and Number texts and the Lock and Star images are created in this order under the
  // button, so they take child indices 0 to 3. The entry struct is filled on the side and copied
  // into the manager at the end, once its fields are set.
  GameObject* o = w.CreateObject("LevelBtn_" + std::to_string(i), list->transform());
  typename Manager::Missions e;
  e.button = o->AddComponent<Button>();
  e.Name = w.CreateObject("Name", o->transform())->AddComponent<Text>();
  e.Number = w.CreateObject("Number", o->transform())->AddComponent<Text>();
  e.Lock = w.CreateObject("Lock", o->transform())->AddComponent<Image>();
  e.Star = w.CreateObject("Star", o->transform())->AddComponent<Image>();
  // A manager whose entry type has no BestTime field skips this label at compile time. With it the
  // button has five children here and the loop below adds nothing. Without it there are four, and
  // the loop adds one Frame, so the unlock button lands at child index 5 either way.
  if constexpr (requires { e.BestTime; }) e.BestTime = w.CreateObject("BestTime", o->transform())->AddComponent<Text>();
  while (o->transform()->childCount() < 5) w.CreateObject("Frame", o->transform());
  // This button is deliberately not stored in the entry. The tests later read rewardedLevelBtn
  // from the manager's missions, so the manager has to find it among the children itself, which is
  // why the position matters.
  w.CreateObject("rewardedLevelBtn", o->transform())->AddComponent<Button>();
  mgr->missions.push_back(e);
}

struct StuntListTest : ::testing::Test, MenuFixture {
  StuntsEventsManager* list = nullptr;
  // Store values that a test wants in the first display must be written before this call. After a
  // later change the test has to call UpdateStuntsEventsUI itself.
  void BuildList(int count = 12) {
    Build([&] {
      GameObject* panel = world.CreateObject("StuntsEventsPanel");
      list = panel->AddComponent<StuntsEventsManager>();
      // The star count picks the sprite by position: a level with 2 stars shows entry 2,
      // "stars_2", and a level with none shows entry 0.
      list->Stars_Filled = {"stars_0", "stars_1", "stars_2", "stars_3"};
      for (int i = 0; i < count; ++i) AddEntry(world, panel, list, i);
      m->stuntsEventsManager = list;
    });
    t.Frames(1);
  }
  bool Open(int i) const { return list->missions[i].button->interactable; }
  bool UnlockShown(int i) const { return list->missions[i].rewardedLevelBtn->gameObject()->activeSelf(); }
};

TEST_F(StuntListTest, FreshStoreOpensLevelZeroAndOffersLevelOneByVideo) {
  BuildList();
  auto& first = list->missions[0];
  EXPECT_TRUE(Open(0));
  EXPECT_FALSE(Open(1));
  EXPECT_EQ(first.BestTime->text, "Best: 00:00");
  EXPECT_EQ(first.Star->sprite, "stars_0");
  EXPECT_FALSE(first.Lock->gameObject()->activeSelf());
  EXPECT_TRUE(list->missions[1].Lock->gameObject()->activeSelf());
  EXPECT_FALSE(list->missions[1].BestTime->gameObject()->activeSelf());
  EXPECT_NE(first.Number->color, list->missions[1].Number->color);
  // With nothing unlocked the highest open level is 0, so level 1 is the one entry that offers a
  // video, and levels 2 to 11 show a plain lock.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(UnlockShown(i), i == 1) << i;
  list->SelectStuntsEvent(0);
  EXPECT_EQ(store->GetInt("CurrentSelectedStuntEvent"), 0);
  list->SelectStuntsEvent(40);  // not a level: the selection stays
  EXPECT_EQ(store->GetInt("CurrentSelectedStuntEvent"), 0);
}

TEST_F(StuntListTest, FinishedLevelsShowTheirLatestStarsAndTime) {
  // The stored number is the highest open index, not a count: 4 opens levels 0 to 4 and puts the
  // video offer on level 5.
  store->SetInt("TotalUnlockedEvents_Stunts", 4);
  store->SetInt("StarsLevel2", 2);
  store->SetString("StuntsLevel2", "1:42");
  store->SetInt("StarsLevel3", 8);  // written by something else: shown as the most stars
  BuildList();
  EXPECT_EQ(list->missions[2].Star->sprite, "stars_2");
  EXPECT_EQ(list->missions[2].BestTime->text, "Best: 1:42");
  EXPECT_EQ(list->missions[3].Star->sprite, "stars_3");
  EXPECT_TRUE(Logged("StarsLevel3 holds 8"));
  EXPECT_TRUE(Open(4));
  EXPECT_FALSE(Open(5));
  EXPECT_TRUE(UnlockShown(5));
}

TEST_F(StuntListTest, VideoUnlockOpensTheNextLevelAndLaunchesIt) {
  store->SetInt("TotalUnlockedEvents_Stunts", 2);
  store->SetInt("GamePlayToStunts", 1);  // left by an earlier trip from the city
  BuildList();
  list->UpdateStuntsEventsUI();  // a second refresh must not stack a second ad request
  list->missions[3].rewardedLevelBtn->Press();
  // The list was refreshed again after it was built. If each refresh added another press handler,
  // one press would count 2 requests here.
  EXPECT_EQ(ads().calls().rewarded, 1);
  EXPECT_EQ(list->rewardedLevelNum, 3);
  EXPECT_EQ(store->GetInt("TotalUnlockedEvents_Stunts"), 2) << "the stand-in has no video: nothing earned";
  list->RewardedLevel();  // what the earned video runs
  EXPECT_EQ(store->GetInt("TotalUnlockedEvents_Stunts"), 3);
  EXPECT_EQ(store->GetInt("CurrentSelectedStuntEvent"), 3);
  EXPECT_EQ(store->GetInt("GamePlayToStunts"), 0) << "played from the list: home and next, not back to the city";
  EXPECT_EQ(loader->SceneName, "Gameplay_Stunts");
  EXPECT_EQ(ads().calls().menuGate, 1);
}

TEST_F(StuntListTest, EveryLevelOpenShowsNoUnlockAndAStoredIndexPastTheListIsSafe) {
  // An index of 40 lies past the last level, 11, so there is no next level to offer and asking for
  // a video must make no ad request.
  store->SetInt("TotalUnlockedEvents_Stunts", 40);
  BuildList();
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(Open(i));
    EXPECT_FALSE(UnlockShown(i));
  }
  list->WatchRewardedToUnlock();
  EXPECT_EQ(ads().calls().rewarded, 0);
  // A negative index acts like 0: level 0 stays open and level 1 gets the offer again. The
  // explicit refresh is needed because the store changed after the list was built.
  store->SetInt("TotalUnlockedEvents_Stunts", -3);  // level 0 stays open whatever is stored
  list->UpdateStuntsEventsUI();
  EXPECT_TRUE(Open(0));
  EXPECT_TRUE(UnlockShown(1));
}

struct ParkingListTest : ::testing::Test, MenuFixture {
  ParkingEventsManager* list = nullptr;
  void BuildList() {
    Build([&] {
      GameObject* panel = world.CreateObject("ParkingEventsPanel");
      list = panel->AddComponent<ParkingEventsManager>();
      for (int i = 0; i < 25; ++i) AddEntry(world, panel, list, i);
      m->parkingEventsManager = list;
    });
    t.Frames(1);
  }
};

TEST_F(ParkingListTest, StarsShowCompletionAndTheVideoUnlocksTheNextLevel) {
  // As in the stunt list, 1 is an index: levels 0 and 1 are open and level 2 is the next to
  // unlock. Level 0 is also finished, so the two open levels show different stars.
  store->SetInt("TotalUnlockedEvents_Parking", 1);
  store->SetInt("ParkingStars0", 1);
  store->SetInt("GamePlayToParking", 1);  // left by an earlier trip from the city
  BuildList();
  EXPECT_EQ(list->missions[0].Star->sprite, list->FilledStar);
  EXPECT_EQ(list->missions[1].Star->sprite, list->EmptyStar);
  EXPECT_FALSE(list->missions[2].Star->gameObject()->activeSelf());
  EXPECT_FALSE(list->missions[2].button->interactable);
  EXPECT_TRUE(list->missions[2].rewardedLevelBtn->gameObject()->activeSelf());
  list->SelectParkingEvent(1);
  EXPECT_EQ(store->GetInt("CurrentSelectedParkingEvent"), 1);
  // The request alone fixes which level the reward is for, 1 + 1 = 2. RewardedLevel then stands
  // for the earned video and uses that remembered number to unlock, select and launch.
  list->WatchRewardedToUnlock();
  EXPECT_EQ(list->rewardedLevelNum, 2);
  list->RewardedLevel();
  EXPECT_EQ(store->GetInt("TotalUnlockedEvents_Parking"), 2);
  EXPECT_EQ(store->GetInt("CurrentSelectedParkingEvent"), 2);
  EXPECT_EQ(store->GetInt("GamePlayToParking"), 0);
  EXPECT_EQ(loader->SceneName, "Gameplay_Parking");
}

}  // namespace
}  // namespace tv::test
