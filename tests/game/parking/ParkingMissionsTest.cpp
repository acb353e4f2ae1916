// The parking controller: which buttons each entry route shows, the bay fill in game time, the
// rewards and unlocks at completion, the bonus videos and the ways out.
#include <gtest/gtest.h>

#include "ParkingFixture.h"
#include "game/flow/SceneNames.h"
#include "platform/io/AssetFolder.h"

namespace tv::test {
namespace {

using keys::CurrentSelectedParkingEvent;
using keys::GamePlayToParking;
using keys::TotalCash;
using keys::TotalDiamond;
using keys::TotalUnlockedEvents_Parking;

// One expected button state. Unchanged means that both the home and the continue buttons are still
// active, as the fixture created them.
struct ButtonCase {
  int route, mission;
  enum { HomeSet, ContinueSet, Unchanged } set;
  bool next;
};

TEST(ParkingMissions, ButtonSetsByEntryRoute) {
  const ButtonCase cases[] = {
      {0, 3, ButtonCase::HomeSet, true},       // from the level list
      {1, 3, ButtonCase::ContinueSet, true},   // from the city: continue, yet Next stays
      {7, 3, ButtonCase::Unchanged, true},     // an unknown route leaves the scene's buttons
      {0, 24, ButtonCase::ContinueSet, false}, // the last mission: continue, no Next
      {1, 24, ButtonCase::ContinueSet, false},
  };
  // Each case needs its own fixture, because the route and the mission are stored before Start()
  // brings the controller to life.
  for (const auto& c : cases) {
    ParkingFixture f;
    f.Set(GamePlayToParking, c.route);
    f.Set(CurrentSelectedParkingEvent, c.mission);
    f.Start();
    auto& m = *f.manager;
    std::string where = "route " + std::to_string(c.route) + ", mission " + std::to_string(c.mission);
    // Written as two negations so that Unchanged makes both true, while HomeSet and ContinueSet
    // each make just one true.
    bool cont = c.set != ButtonCase::HomeSet, home = c.set != ButtonCase::ContinueSet;
    for (auto* o : {&m.ContinueBtn, &m.Continuebtn_fail, &m.Continuebtn_pause}) EXPECT_EQ(f.active(*o), cont) << where;
    for (auto* o : {&m.HomeBtn, &m.Homebtn_fail, &m.Homebtn_Pause}) EXPECT_EQ(f.active(*o), home) << where;
    EXPECT_EQ(f.active(m.NextBtn), c.next) << where;
    EXPECT_TRUE(f.bays[c.mission].mission->activeSelf()) << where;
    // The modulo wraps the neighbour of the last mission: for 24 it checks mission 0.
    EXPECT_FALSE(f.bays[(c.mission + 1) % 25].mission->activeSelf()) << where;
    EXPECT_EQ(m.missionIndex(), c.mission);
  }
}

TEST(ParkingMissions, SceneStartSpawnsTheCarAtTheStartWithParkingHandlingBehindTheEngineButton) {
  ParkingFixture f;
  f.Set(CurrentSelectedParkingEvent, 4);
  f.Start();
  auto& m = *f.manager;
  ASSERT_TRUE(f.car());
  EXPECT_NE(f.car(), f.carTemplate);
  glm::vec3 start = f.bays[4].handler->MissionStartPosition->position();
  // The car has already lived through the two frames of Start() and may have dropped a little,
  // hence a tolerance instead of equality.
  EXPECT_LT(glm::length(f.car()->transform()->position() - start), 0.3f);
  EXPECT_EQ(f.car()->tag(), "Player");
  EXPECT_EQ(ParkingMission_Handler::instance.get(), f.bays[4].handler);
  EXPECT_EQ(m.Cash_Reward_Txt->text, "104");
  EXPECT_EQ(m.Diamond_Reward_Txt->text, "2");
  VehicleController* vc = f.controller();
  ASSERT_EQ(m.car_Controller.get(), vc);
  EXPECT_EQ(vc->maxSpeed, 40);
  EXPECT_EQ(vc->driveType, DriveType::FWD);
  EXPECT_FALSE(m.ParkingFillEffect->enabled());
  // The fixture creates the controls active, so finding them off proves that the controller hid
  // them until the engine starts.
  EXPECT_FALSE(f.active(m.PlayerControls));
  EXPECT_FALSE(vc->canControl);
  m.StartVehicleEngine();
  EXPECT_TRUE(f.active(m.PlayerControls));
  EXPECT_FALSE(f.active(m.EngineStart_Btn));
  EXPECT_TRUE(vc->canControl && vc->engineRunning);
}

TEST(ParkingMissions, BadMissionIndexPlaysMissionZeroWithAWarning) {
  // One value below the range, the first one past the 25 missions, and one far outside.
  for (int stored : {-1, 25, 99}) {
    ParkingFixture f;
    f.Set(CurrentSelectedParkingEvent, stored);
    f.Start();
    EXPECT_EQ(f.manager->missionIndex(), 0) << stored;
    EXPECT_TRUE(f.bays[0].mission->activeSelf()) << stored;
    EXPECT_TRUE(f.Logged("CurrentSelectedParkingEvent " + std::to_string(stored) + " is not a mission")) << stored;
    EXPECT_TRUE(f.car()) << stored;
  }
}

TEST(ParkingMissions, MissingMissionLeavesTheWayHomeWithoutACar) {
  // Mission 1 failed to load: its slot is empty.
  ParkingFixture h;
  h.Set(CurrentSelectedParkingEvent, 1);
  // Wired by hand because Start() fills every slot. Only the fields this path is checked on are
  // set; the other screens, buttons and sounds stay empty.
  h.managerObject = h.world.CreateObject("Parking_Missions_Manager");
  h.managerObject->SetActive(false);
  h.manager = h.managerObject->AddComponent<Parking_Missions_Manager>();
  h.manager->PauseScreen = h.Ui("PauseScreen", false);
  h.manager->Homebtn_Pause = h.Ui("Homebtn_Pause");
  h.manager->EngineStart_Btn = h.Ui("EngineStart_Btn");
  h.bays.push_back(h.MakeMission(0));
  // Index 1 is inside the list but holds nothing. That differs from an index out of range, which
  // falls back to mission 0.
  h.manager->Missions = {h.bays[0].mission, nullptr};
  h.managerObject->SetActive(true);
  h.t.Frames(3);
  EXPECT_TRUE(h.Logged("Parking_Missions_Manager: mission 1 is missing"));
  EXPECT_TRUE(h.active(h.manager->PauseScreen));
  EXPECT_TRUE(h.active(h.manager->Homebtn_Pause));
  EXPECT_FALSE(h.active(h.manager->EngineStart_Btn));
  EXPECT_FALSE(h.car());
  h.manager->Home();
  EXPECT_EQ(h.loader->SceneName, scenes::MainMenu);
}

TEST(ParkingMissions, BayFillCompletesAfterAboutThreeAndAThirdSecondsOfGameTime) {
  ParkingFixture f;
  f.Start();
  f.PutCar({0, 0, 0});
  f.t.Frames(1);
  ASSERT_TRUE(f.manager->StartFilling);
  EXPECT_TRUE(f.manager->ParkingFillEffect->enabled());
  EXPECT_TRUE(f.manager->ParkingTune->isPlaying());
  EXPECT_FALSE(f.bays[0].handler->Arrow_3D->activeSelf());
  // The fill grows by about 0.3 a second, so 3.25 s give 0.975, still short of 1. The next 0.15 s
  // carry it past the 3.33 s mark.
  f.t.Seconds(3.25);
  EXPECT_FALSE(f.complete()) << f.fill();
  EXPECT_NEAR(f.fill(), 0.98, 0.02);
  f.t.Seconds(0.15);
  EXPECT_TRUE(f.complete());
  EXPECT_FALSE(f.manager->StartFilling);
  EXPECT_FALSE(f.bays[0].outer->GetComponent<BoxCollider>()->enabled()) << "completion cannot repeat";
  EXPECT_TRUE(f.body()->isKinematic) << "the car freezes";
  EXPECT_FALSE(f.manager->ParkingFillEffect->enabled());
  EXPECT_TRUE(f.manager->FinishPoint_Music->isPlaying());
  EXPECT_FALSE(f.manager->ParkingTune->isPlaying());
  EXPECT_TRUE(f.active(f.manager->VictoryEffects));
  EXPECT_FALSE(f.active(f.manager->PlayerControls));
  // Nothing more is paid however long the car stays.
  int cash = f.Key(TotalCash);
  // Longer than a whole fill, so a second completion would have had time to pay again.
  f.t.Seconds(4);
  EXPECT_EQ(f.Key(TotalCash), cash);
}

TEST(ParkingMissions, PauseFreezesTheFillAndResumeCarriesOn) {
  ParkingFixture f;
  f.Start();
  f.PutCar({0, 0, 0});
  // Two seconds bring the fill to about 0.6, leaving 1.33 s to go. The 5 s spent paused would be
  // more than enough to finish if the fill ignored the time scale.
  f.t.Seconds(2);
  float before = f.fill();
  f.manager->Pause();
  EXPECT_EQ(f.t.engine.time().timeScale(), 0);
  EXPECT_TRUE(f.active(f.manager->PauseScreen));
  f.t.Seconds(5);
  EXPECT_FLOAT_EQ(f.fill(), before);
  EXPECT_FALSE(f.complete());
  f.manager->Resume();
  EXPECT_EQ(f.t.engine.time().timeScale(), 1);
  EXPECT_FALSE(f.active(f.manager->PauseScreen));
  EXPECT_TRUE(f.active(f.manager->PlayerControls));
  // Adds about 0.45 to the kept 0.6 and so completes; a fill restarted by the pause would reach
  // only 0.45.
  f.t.Seconds(1.5);
  EXPECT_TRUE(f.complete());
}

TEST(ParkingMissions, LeavingTheBayResetsTheFillAndEveryEntryStartsFromZero) {
  ParkingFixture f;
  f.Start();
  f.PutCar({0, 0, 0});
  while (f.fill() < 0.9f) f.t.Frames(1);
  // The car's front is then at z = -5.9, well clear of the outer trigger, which begins at -0.8.
  f.PutCar({0, 0, -8});  // out of the bay
  f.t.Frames(2);
  EXPECT_FALSE(f.manager->StartFilling);
  EXPECT_EQ(f.fill(), 0);
  EXPECT_FALSE(f.manager->ParkingFillEffect->enabled());
  EXPECT_FALSE(f.manager->ParkingTune->isPlaying());
  EXPECT_TRUE(f.bays[0].handler->Arrow_3D->activeSelf()) << "the arrow shows the bay again";
  f.PutCar({0, 0, 0});
  // From zero this gives 0.96. Had the 0.9 been kept, the mission would have completed after a
  // third of a second.
  f.t.Seconds(3.2);
  EXPECT_FALSE(f.complete()) << "the second entry starts from 0, not 0.9";
  f.t.Seconds(0.3);
  EXPECT_TRUE(f.complete());

  // Two entry events in a row (two colliders of one car): the second restarts the fill.
  ParkingFixture g;
  g.Start();
  g.PutCar({0, 0, 0});
  g.t.Seconds(2);
  Collider& body = *g.car()->GetComponent<BoxCollider>();
  // Called directly, without physics, to act as a second collider of the same car. The progress of
  // about 0.6 has to drop to 0.
  g.bays[0].outer->OnTriggerEnter(body);
  EXPECT_EQ(g.fill(), 0);
  // Again 0.96 when counted from the second entry; counted from the first, 5.2 s would long have
  // completed the mission.
  g.t.Seconds(3.2);
  EXPECT_FALSE(g.complete());
  // And an exit of one collider while the car is still inside loses the progress.
  g.bays[0].outer->OnTriggerExit(body);
  EXPECT_FALSE(g.manager->StartFilling);
  EXPECT_EQ(g.fill(), 0);
}

// unlocked is the stored count before the drive and unlockedAfter the one expected at completion.
struct RewardCase {
  int route, mission, unlocked, unlockedAfter;
};

TEST(ParkingMissions, RewardsAndUnlocksByRoute) {
  const RewardCase cases[] = {
      {0, 5, 5, 6},  // the highest unlocked mission from the list opens the next one
      {0, 3, 5, 5},  // an older mission only pays
      {1, 5, 5, 5},  // from the city: pays, unlocks nothing
      {0, 24, 24, 25},
  };
  for (const auto& c : cases) {
    ParkingFixture f;
    f.Set(GamePlayToParking, c.route);
    f.Set(CurrentSelectedParkingEvent, c.mission);
    f.Set(TotalUnlockedEvents_Parking, c.unlocked);
    // Starting balances other than zero tell adding from overwriting: mission 5 must end with 50 +
    // 105 = 155 cash and 7 + 3 = 10 diamonds.
    f.Set(TotalCash, 50);
    f.Set(TotalDiamond, 7);
    f.Start();
    f.PutCar({0, 0, 0});
    f.t.Seconds(3.5);
    std::string where = "route " + std::to_string(c.route) + ", mission " + std::to_string(c.mission);
    ASSERT_TRUE(f.complete()) << where;
    EXPECT_EQ(f.Key(TotalCash), 50 + 100 + c.mission) << where;
    EXPECT_EQ(f.Key(TotalDiamond), 7 + 1 + c.mission % 3) << where;
    EXPECT_EQ(f.Key(TotalUnlockedEvents_Parking), c.unlockedAfter) << where;
    EXPECT_EQ(f.store->GetInt("ParkingStars" + std::to_string(c.mission), 0), 1) << where;
    // Only the finished mission gets its star; the key of the next one must not even be created.
    EXPECT_FALSE(f.store->HasKey("ParkingStars" + std::to_string(c.mission + 1))) << where;
    EXPECT_EQ(f.manager->Cash_Reward_Txt->text, std::to_string(100 + c.mission)) << where;
  }
}

TEST(ParkingMissions, EachBonusVideoAddsAHundredAndTheLabelShowsTheBalance) {
  ParkingFixture f;
  AssetFolder assets{TV_TEST_ASSETS};
  // The fixture itself provides no asset folder, so this test adds the real one before the scene
  // starts.
  f.t.engine.Provide<AssetFolder>(&assets);
  f.Set(TotalCash, 40);
  f.Start();
  f.PutCar({0, 0, 0});
  f.t.Seconds(3.5);
  ASSERT_TRUE(f.complete());
  // 40 from before plus mission 0's reward of 100. From here each EnableReward call adds 100, and
  // the label changes from the mission's reward to the whole balance.
  EXPECT_EQ(f.Key(TotalCash), 140);
  f.manager->EnableReward();
  EXPECT_EQ(f.Key(TotalCash), 240);
  EXPECT_EQ(f.manager->Cash_Reward_Txt->text, "240");
  f.t.Frames(1);
  GameObject* toast = f.world.Find("Message");
  ASSERT_TRUE(toast && toast->activeInHierarchy());
  // The text sits two levels below the toast's root, so a change to the toast's hierarchy breaks
  // this lookup.
  EXPECT_EQ(toast->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<Text>()->text, "100 Coins Added");
  f.manager->EnableReward();
  EXPECT_EQ(f.Key(TotalCash), 340);
  EXPECT_EQ(f.manager->Cash_Reward_Txt->text, "340") << "the balance, not the mission's 100";
}

// One way out: the controller method to call, the scene it must request, and the stored mission
// index afterwards, starting from 7.
struct ExitCase {
  void (Parking_Missions_Manager::*op)();
  const char* scene;
  int indexAfter;
};

TEST(ParkingMissions, ExitsLoadTheirSceneThroughTheLoader) {
  const ExitCase cases[] = {
      {&Parking_Missions_Manager::Next, scenes::Gameplay_Parking, 8},
      {&Parking_Missions_Manager::Restart, scenes::Gameplay_Parking, 7},
      {&Parking_Missions_Manager::Home, scenes::MainMenu, 7},
      {&Parking_Missions_Manager::ContinueBtnFn, scenes::Gameplay_City, 7},
  };
  for (const auto& c : cases) {
    ParkingFixture f;
    f.Set(CurrentSelectedParkingEvent, 7);
    f.Start();
    f.PutCar({0, 0, 0});
    f.t.Seconds(3.5);
    ASSERT_TRUE(f.complete());
    // Sets the time scale to 0 after completion, so the check for 1 below can pass only if the
    // exit itself restores it.
    f.manager->Pause();  // leaving a paused game restores the time scale too
    (f.manager->*c.op)();
    // Reads the scene name handed to the loader; the test does not wait for the scene to be
    // switched.
    EXPECT_EQ(f.loader->SceneName, c.scene);
    EXPECT_EQ(f.Key(CurrentSelectedParkingEvent), c.indexAfter) << c.scene;
    EXPECT_EQ(f.t.engine.time().timeScale(), 1) << c.scene;
    // Continuing to the city is held only to the scene, the index and the time scale; the effects
    // and music are checked for the other three exits.
    if (c.op != &Parking_Missions_Manager::ContinueBtnFn) {
      EXPECT_FALSE(f.active(f.manager->VictoryEffects)) << c.scene;
      EXPECT_FALSE(f.manager->FinishPoint_Music->isPlaying()) << c.scene;
      EXPECT_TRUE(f.manager->GameplayMusic->isPlaying()) << c.scene;
    }
  }
}

}  // namespace
}  // namespace tv::test
