// The stunt controller and its course: spawn, checkpoint order, failure and retry, the finish
// with its time, stars and unlock, pause, the bonus and the ways out.
#include <gtest/gtest.h>

#include "StuntFixture.h"
#include "game/data/Keys.h"

namespace tv::test {
namespace {

// Each test gets a fresh scene and store from this base. Tests that run a table of finishes or
// entry routes create a further StuntFixture per row, because a finished run cannot be taken back.
struct StuntMission : ::testing::Test, StuntFixture {};

TEST_F(StuntMission, EntryRouteChoosesContinueOrHomeAndNextFollowsTheLastIndex) {
  struct Case {
    int fromCity, index, missions;
    bool continueShown, nextShown;
  };
  // The first two rows differ only in the city flag. The last two put the index on the final
  // course, 11 of 12 and 5 of 6, where Next must disappear. Index 11 also shows Continue without
  // the flag, whereas the last of six courses does not.
  for (Case c : {Case{1, 0, 12, true, true}, Case{0, 0, 12, false, true}, Case{0, 11, 12, true, false},
                 Case{0, 5, 6, false, false}}) {
    StuntFixture f;
    keys::Set(*f.store, keys::GamePlayToStunts, c.fromCity);
    keys::Set(*f.store, keys::CurrentSelectedStuntEvent, c.index);
    // The same template is added again until the list has the wanted length. Only one entry is
    // played, so for the others just their number matters.
    f.Build([&] {
      while (int(f.m->Missions.size()) < c.missions) f.m->Missions.push_back(f.courseTemplate);
    });
    f.Start();
    SCOPED_TRACE(testing::Message() << "flag " << c.fromCity << " index " << c.index);
    for (auto* o : {&f.m->ContinueBtn, &f.m->Continuebtn_pause, &f.m->Continuebtn_fail})
      EXPECT_EQ((*o)->activeSelf(), c.continueShown);
    // The pause, failure and completion screens each show exactly one of the two ways out, so Home
    // is checked as the opposite of Continue.
    for (auto* o : {&f.m->Homebtn_Pause, &f.m->Homebtn_fail, &f.m->Homebtn}) EXPECT_EQ((*o)->activeSelf(), !c.continueShown);
    EXPECT_EQ(f.m->NextBtn->activeSelf(), c.nextShown) << "the completion screen offers Next for all but the last";
    EXPECT_EQ(f.m->missionIndex(), c.index);
  }
}

TEST_F(StuntMission, SpawnsTheCarAtTheStartWithTheEngineOffUntilTheStartButton) {
  Start();
  ASSERT_TRUE(car());
  EXPECT_TRUE(car()->CompareTag("Player"));
  EXPECT_NEAR(car()->transform()->position().z, 0, 0.05f);
  EXPECT_FALSE(m->PlayerControls->activeSelf());
  EXPECT_EQ(m->car_Controller.get(), vc());
  EXPECT_EQ(vc()->maxEngineTorque, 1000) << "the stunt handling set-up ran";
  EXPECT_EQ(m->Cash_Reward_Txt->text, "500");
  EXPECT_EQ(m->Diamond_Reward_Txt->text, "2");
  // The fixture does not number its checkpoints; the indices come from their position in the
  // course's list.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(course()->CheckPoints[i]->checkpointIndex, i);
  // Full throttle for a second before the start button is the control: the same input after
  // StartVehicleEngine has to bring the speed above 5.
  Drive(1, 1);
  EXPECT_LT(std::abs(vc()->speed), 1) << "no drive before the engine start";
  m->StartVehicleEngine();
  EXPECT_TRUE(m->PlayerControls->activeSelf());
  EXPECT_FALSE(m->EngineStart_Btn->activeSelf());
  EXPECT_TRUE(m->EngineStart->isPlaying());
  Drive(1, 1);
  EXPECT_GT(vc()->speed, 5);
}

TEST_F(StuntMission, BadStoredIndexPlaysCourseZeroAndAMissingCourseLeavesTheWayHome) {
  keys::Set(*store, keys::CurrentSelectedStuntEvent, 14);
  Start();
  // The fixture has a single course, hence the valid range 0 to 0 in the message.
  EXPECT_TRUE(Logged("CurrentSelectedStuntEvent 14 is not a stunt course (0 to 0); playing course 0"));
  EXPECT_TRUE(car());
  m->Next();
  EXPECT_EQ(keys::Get(*store, keys::CurrentSelectedStuntEvent), 1) << "the course after the one played, not 15";

  StuntFixture f;
  // The entry is cleared inside the build batch, before the manager's hooks run, so the manager
  // meets the empty slot on its first look at the list.
  f.Build([&] { f.m->Missions[0] = nullptr; });
  f.Start();
  EXPECT_TRUE(f.Logged("Stunt course 0 could not be loaded"));
  // With no course there is no car to drive, and the pause screen is what offers the player the
  // Home button.
  EXPECT_TRUE(f.m->PauseScreen->activeSelf());
  f.m->Home();
  EXPECT_EQ(LoadingManager::instance->SceneName, "MainMenu");
}

TEST_F(StuntMission, VehicleIdFallsBackToTheFirstCarWithTheValidRange) {
  // The scene is built without running a frame, so the garage and the stored id can still be
  // changed before the manager picks a car.
  Build([&] {});
  // Five slots, the first empty: id 7 is out of range.
  garage->Cars = {nullptr, CarTemplate("Car1"), CarTemplate("Car2"), CarTemplate("Car3"), CarTemplate("Car4")};
  keys::Set(*store, keys::PlayerVehicleID, 7);
  t.Frames(4);
  EXPECT_TRUE(Logged("Invalid PlayerVehicleID 7. Valid range is 0 to 4."));
  EXPECT_TRUE(Logged("Falling back to first available valid car: ID 1"));
  ASSERT_TRUE(car());
  // Searching from position 0 makes this a test of the beginning of the name, so a suffix on the
  // spawned car does not matter.
  EXPECT_EQ(car()->name().rfind("Car1", 0), 0u) << car()->name();
}

TEST_F(StuntMission, CheckpointOrderTable) {
  Start();
  struct Step {
    int index;
    bool accepted;
    const char* line;
  };
  // The rows run against one course and each depends on the progress left by those before it.
  // Checkpoint 2 is refused at first, when 0 is expected, and accepted at the end, after 0 and 1.
  const Step steps[] = {
      {2, false, "Tried to pass checkpoint 2 out of order. Expected 0."},
      {0, true, "Passed Checkpoint 0. Next is 1"},
      {0, false, "Already passed checkpoint 0."},
      {1, true, "Passed Checkpoint 1. Next is 2"},
      {2, true, "All checkpoints passed! Mission Complete!"},
  };
  for (const Step& s : steps) {
    // Clearing the log first makes sure that the line found belongs to this row.
    t.engine.log().Clear();
    EXPECT_EQ(course()->RegisterCheckpointPass(s.index), s.accepted) << s.index;
    EXPECT_TRUE(Logged(s.line)) << s.line;
  }
  EXPECT_EQ(course()->lastCheckpointReachedIndex, 2);
  // After the last pass the next index is 3, one past the final checkpoint, which is how a
  // completed set looks.
  EXPECT_EQ(course()->nextCheckpointIndex, 3);
}

TEST_F(StuntMission, DrivingThroughCheckpointsOutOfOrderChangesNothingThenInOrderDisarmsThem) {
  Start();
  m->StartVehicleEngine();
  CheckPoint_Stunts* c0 = course()->CheckPoints[0].get();
  CheckPoint_Stunts* c1 = course()->CheckPoints[1].get();
  // Checkpoint 1 stands at z = 60, so the car starts at z = 56 and drives into it while 0 is still
  // expected.
  Place("CheckPoint_1", 4);  // skips checkpoint 0
  Drive(0.6f, 1);
  EXPECT_TRUE(Logged("Player entered Checkpoint: 1, but it wasn't the next expected one."));
  EXPECT_EQ(course()->nextCheckpointIndex, 0);
  EXPECT_TRUE(c1->Checkpoint_Visual->activeSelf());
  Place("CheckPoint_0", 6);
  // One physics step gives the distance label a frame to update before the car has moved. The car
  // is 30 - 24 = 6 m away, and the label shows whole metres.
  Steps(1);
  EXPECT_EQ(c0->distance->text, "Distance = 6M");
  Drive(0.6f, 1.5f);
  EXPECT_TRUE(Logged("Player entered CORRECT Checkpoint: 0"));
  EXPECT_FALSE(c0->Checkpoint_Visual->activeSelf());
  // Once passed, the checkpoint's collider is switched off along with its marker and label, so
  // driving back through it cannot trigger it again.
  EXPECT_FALSE(c0->boxCollider->enabled());
  EXPECT_FALSE(c0->distance->gameObject()->activeSelf());
  EXPECT_TRUE(c0->checkpointAudio->isPlaying());
  EXPECT_EQ(course()->nextCheckpointIndex, 1);
}

TEST_F(StuntMission, FailureFreezesTheCarAndRetryReturnsToTheRightPointTable) {
  Start();
  m->StartVehicleEngine();
  struct Case {
    int passed;            // checkpoints passed before the failure
    const char* respawnAt;  // the object whose pose the car takes
  };
  // With nothing passed the car returns to the second start point. After passes 0 and 1 the last
  // one reached is 1, so it returns to checkpoint 1.
  for (Case c : {Case{0, "MissionStartPositionSec"}, Case{2, "CheckPoint_1"}}) {
    for (int i = 0; i < c.passed; ++i) course()->RegisterCheckpointPass(i);
    car()->transform()->SetPosition({60, 0.8f, 0});  // into the failure volume
    // These 10 steps without throttle give the physics time to report the contact after the car
    // was moved by hand.
    Drive(0, 0.2f);
    ASSERT_TRUE(m->isMissionFailed) << c.respawnAt;
    EXPECT_TRUE(Logged("Player failed the mission via Trigger."));
    EXPECT_TRUE(m->MissionFailedScreen->activeSelf());
    EXPECT_FALSE(m->PlayerControls->activeSelf());
    EXPECT_TRUE(body()->isKinematic);
    EXPECT_TRUE(m->FailedAudio->isPlaying());
    // A second contact while failed does not stack.
    t.engine.log().Clear();
    // The call is repeated directly on an emptied log. If the failure were handled a second time,
    // its message would be there again.
    m->HandleMissionFail();
    EXPECT_FALSE(Logged("Mission Failed!"));

    m->RetryMissionFromLastCheckpoint();
    Steps(1);
    glm::vec3 want = Named(c.respawnAt)->transform()->position();
    EXPECT_NEAR(glm::distance(car()->transform()->position(), want), 0, 0.1f) << c.respawnAt;
    EXPECT_FALSE(body()->isKinematic);
    // The respawned car must not carry on with the speed it had when it failed. A small value is
    // allowed because one step has already run.
    EXPECT_LT(glm::length(body()->velocity()), 0.5f);
    EXPECT_FALSE(m->isMissionFailed);
    EXPECT_TRUE(m->PlayerControls->activeSelf());
    EXPECT_TRUE(m->GameplayMusic->isPlaying());
    if (c.passed == 0) {
      EXPECT_FALSE(m->FailedAudio->isPlaying()) << "stopped as the music starts again";
    }
    EXPECT_TRUE(Logged("Resetting Trigger: FailTrigger_0. Current triggeredThisFail = True"));
    EXPECT_FALSE(course()->levelFailTrigger->triggeredThisFail);
    EXPECT_TRUE(course()->levelFailTrigger->failCollider->enabled());
    EXPECT_EQ(course()->nextCheckpointIndex, c.passed) << "a retry keeps the checkpoint progress";
    // The retry keeps the progress, so it is put back by hand; otherwise the next row would not
    // start from an unpassed course.
    course()->lastCheckpointReachedIndex = -1, course()->nextCheckpointIndex = 0;
  }
}

TEST_F(StuntMission, TheVolumeThatFiredIsReArmedSoASecondFallThereFailsAgain) {
  Start();
  m->StartVehicleEngine();
  // The first round alone would pass even if the volume stayed spent. The second round fails
  // unless the retry has armed it again.
  for (int round = 0; round < 2; ++round) {
    car()->transform()->SetPosition({-60, 0.8f, 0});  // FailTrigger_1, not the course's first
    Drive(0, 0.2f);
    ASSERT_TRUE(m->isMissionFailed) << "round " << round;
    m->RetryMissionFromLastCheckpoint();
    Steps(2);
    EXPECT_FALSE(m->isMissionFailed);
  }
  // The fixture set this field to FailTrigger_0. That it now names the other volume shows how the
  // retry knows which one to reset.
  EXPECT_EQ(course()->levelFailTrigger->gameObject()->name(), "FailTrigger_1");
}

TEST_F(StuntMission, RetryWithoutFailureWarnsAndStillRespawns) {
  Start();
  // The car has passed checkpoint 0's position by being moved, not by registering it. The course
  // still has no progress, so the respawn goes to the second start point at z = 5.
  car()->transform()->SetPosition({5, 0.8f, 40});  // somewhere along the course, not failed
  m->RetryMissionFromLastCheckpoint();
  EXPECT_TRUE(Logged("Retry called but not failed."));
  EXPECT_TRUE(Logged("Executing respawn logic..."));
  EXPECT_TRUE(Logged("StuntsMissionManager: Cleaning up after respawn..."));
  Steps(1);
  glm::vec3 want = Named("MissionStartPositionSec")->transform()->position();
  EXPECT_NEAR(glm::distance(car()->transform()->position(), want), 0, 0.1f) << "back at the last checkpoint: the start";
}

TEST_F(StuntMission, PauseIsImpossibleOnTheFailureScreenAndResumeRestoresTimeAndSound) {
  Start();
  // The music is started by hand so that Pause has something to stop and Resume something to bring
  // back.
  m->GameplayMusic->Play();
  m->Pause();
  EXPECT_EQ(t.engine.time().timeScale(), 0);
  EXPECT_TRUE(audio.audio.paused());
  EXPECT_TRUE(m->PauseScreen->activeSelf());
  EXPECT_FALSE(m->GameplayMusic->isPlaying());
  m->Resume();
  EXPECT_EQ(t.engine.time().timeScale(), 1);
  EXPECT_FALSE(audio.audio.paused());
  EXPECT_FALSE(m->PauseScreen->activeSelf());
  EXPECT_TRUE(m->GameplayMusic->isPlaying()) << "resumed where it was paused";

  m->HandleMissionFail();
  m->Pause();
  // The time scale was 1 before this Pause and has to stay 1, since a refused pause must not stop
  // the game behind the failure screen.
  EXPECT_EQ(t.engine.time().timeScale(), 1);
  EXPECT_FALSE(m->PauseScreen->activeSelf());
}

// The pause button stays on screen before the engine start and after the finish: resuming there
// must not bring the driving controls up beside the start button or the completion screen.
TEST_F(StuntMission, ResumeBringsBackTheControlsOnlyWhenTheyWereUp) {
  Start();
  ASSERT_FALSE(m->PlayerControls->activeSelf());
  m->Pause();
  m->Resume();
  EXPECT_FALSE(m->PlayerControls->activeSelf()) << "engine not started yet";
  EXPECT_TRUE(m->EngineStart_Btn->activeSelf());

  m->StartVehicleEngine();
  m->Pause();
  m->Pause();  // a second press while paused must not forget the controls were up
  m->Resume();
  EXPECT_TRUE(m->PlayerControls->activeSelf()) << "driving: back as they were";

  // The finish is at z = 120, so the car starts at z = 117 and crosses it within the half second
  // of driving.
  Place("FinishPoint", 3);
  Drive(0.6f, 0.5f);
  ASSERT_FALSE(m->PlayerControls->activeSelf()) << "the finish hides them";
  m->Pause();
  m->Resume();
  // The screen appears about two seconds after the finish. The limit of 150 frames, 2.5 s, ends
  // the wait if it does not come.
  for (int i = 0; i < 150 && !m->MissionCompleteScreen->activeSelf(); ++i) t.Frames(1);
  ASSERT_TRUE(m->MissionCompleteScreen->activeSelf());
  EXPECT_FALSE(m->PlayerControls->activeSelf()) << "no steering arrows around the completion screen";
  m->Pause();
  m->Resume();
  EXPECT_FALSE(m->PlayerControls->activeSelf());
}

TEST_F(StuntMission, FinishStarsAndTimeByTheClockTable) {
  struct Case {
    int minutes, seconds, stars;
    const char* text;
  };
  keys::Set(*store, keys::StarsLevel, 0, 3);
  keys::Set(*store, keys::StuntsLevel, 0, "00:10");
  // The rows sit on the borders between ratings: 00:59 still earns three stars, 01:59 earns two
  // and 02:00 drops to one.
  for (Case c : {Case{0, 59, 3, "00:59"}, Case{1, 59, 2, "01:59"}, Case{2, 0, 1, "02:00"}}) {
    StuntFixture f;
    keys::Set(*f.store, keys::StarsLevel, 0, 3);  // a better earlier run is replaced all the same
    keys::Set(*f.store, keys::StuntsLevel, 0, "00:10");
    f.Start();
    f.m->StartVehicleEngine();
    f.clock->startTimer();
    f.clock->minuteCount = c.minutes, f.clock->secondCount = c.seconds;
    // With the timer stopped, this one OnFrame call writes the chosen reading into the labels
    // without adding time. The timer is then switched on again so that the finish can be seen to
    // stop it.
    f.clock->StartTimer = false;  // hold the reading
    f.clock->OnFrame();
    f.clock->StartTimer = true;
    // Only 3 m remain, so the finish comes before the clock moves on. One more tick would turn
    // 00:59 into 01:00 and cost a star.
    f.Place("FinishPoint", 3);
    f.Drive(0.6f, 1);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(keys::Get(*f.store, keys::StuntsLevel, 0), c.text);
    EXPECT_EQ(keys::Get(*f.store, keys::StarsLevel, 0), c.stars);
    EXPECT_FALSE(f.clock->StartTimer);
    EXPECT_FALSE(f.clock->TimerUI->activeSelf());
  }
}

TEST_F(StuntMission, FinishWithoutCheckpointsPaysUnlocksAndShowsTheScreenAfterTwoSeconds) {
  keys::Set(*store, keys::TotalCash, 1000);
  Start();
  m->StartVehicleEngine();
  // The car skips the three checkpoints altogether, which shows that the finish pays out without
  // them.
  Place("FinishPoint", 3);
  Drive(0.6f, 0.5f);
  // The stored 1000 plus the course's reward of 500. Reward and unlock are booked at the line,
  // before the completion screen is up.
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), 1500);
  EXPECT_EQ(keys::Get(*store, keys::TotalDiamond), 2);
  EXPECT_EQ(keys::Get(*store, keys::TotalUnlockedEvents_Stunts), 1) << "played from the list at the highest level";
  EXPECT_TRUE(m->FinishPoint_Horn->isPlaying());
  EXPECT_FALSE(m->PlayerControls->activeSelf());
  EXPECT_FALSE(m->MissionCompleteScreen->activeSelf());
  // By now the car is frozen but the screen is still hidden, so the two follow the finish at
  // different delays.
  t.Seconds(0.3);
  EXPECT_TRUE(body()->isKinematic);
  EXPECT_FALSE(m->MissionCompleteScreen->activeSelf());
  for (int i = 0; i < 150 && !m->MissionCompleteScreen->activeSelf(); ++i) t.Frames(1);
  ASSERT_TRUE(m->MissionCompleteScreen->activeSelf());
  EXPECT_TRUE(m->VictoryEffects->activeSelf());
  EXPECT_TRUE(m->FinishPoint_Music->isPlaying());
  // The reveal shows the three stars one by one on the now visible screen.
  StarReveal* fx = clock->starFx->GetComponent<StarReveal>();
  EXPECT_EQ(fx->shown, 0);
  // The first star is up after 0.45 s. After 1.25 s in total the count has reached 3.
  t.Seconds(0.45);
  EXPECT_EQ(fx->shown, 1);
  t.Seconds(0.8);
  EXPECT_EQ(fx->shown, 3);
  EXPECT_TRUE(fx->Stars[2]->activeSelf());
}

TEST_F(StuntMission, UnlockOnlyFromTheListAtTheHighestLevelTable) {
  struct Case {
    int fromCity, unlocked, want;
  };
  // The course played has index 0. In the first row that is the highest open level, so 1 opens. In
  // the second the run came from the city, and in the third level 3 is already open, so the value
  // stays.
  for (Case c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{0, 3, 3}}) {
    StuntFixture f;
    keys::Set(*f.store, keys::GamePlayToStunts, c.fromCity);
    keys::Set(*f.store, keys::TotalUnlockedEvents_Stunts, c.unlocked);
    f.Start();
    f.m->StartVehicleEngine();
    f.Place("FinishPoint", 3);
    f.Drive(0.6f, 0.5f);
    EXPECT_EQ(keys::Get(*f.store, keys::TotalUnlockedEvents_Stunts), c.want) << c.fromCity << " " << c.unlocked;
  }
}

TEST_F(StuntMission, BonusAddsOneHundredPerEarnedVideoAndNothingWhenNoneIsAvailable) {
  keys::Set(*store, keys::TotalCash, 40);
  Start();
  m->RewardedVideo();  // the stand-in has no video to give
  EXPECT_EQ(AdsManager::instance->calls().rewarded, 1);
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), 40);
  m->EnableReward();
  m->EnableReward();
  EXPECT_EQ(keys::Get(*store, keys::TotalCash), 240);
  // Until now this label showed the course's reward of 500; the bonus overwrites it with the new
  // total.
  EXPECT_EQ(m->Cash_Reward_Txt->text, "240") << "the label shows the cash total";
  EXPECT_EQ(t.engine.log().Count("100 Coins Added (Reward)"), 2u);
}

TEST_F(StuntMission, ExitsLoadTheirScenesAndNextRaisesTheIndex) {
  Start();
  m->Next();
  // Next stores the following index, 0 + 1, before it loads the same stunt scene again, which is
  // how that scene knows which course to play.
  EXPECT_EQ(keys::Get(*store, keys::CurrentSelectedStuntEvent), 1);
  EXPECT_TRUE(Logged("] Test UI: Complete Interstitial Presentation..."));
  EXPECT_EQ(LoadingManager::instance->SceneName, "Gameplay_Stunts");
  m->Home();
  EXPECT_EQ(LoadingManager::instance->SceneName, "MainMenu");
  m->ContinueBtnFn();
  EXPECT_EQ(LoadingManager::instance->SceneName, "Gameplay_City");
  // Next, Home and ContinueBtnFn each pass the ad gate once, which makes three.
  EXPECT_EQ(AdsManager::instance->calls().gameplayGate, 3);
  m->ResetPlayer();
  EXPECT_TRUE(Logged("StuntsMissionManager.ResetPlayer() called. This is likely obsolete."));
}

TEST_F(StuntMission, ClockReadsOneMinuteAfterFiftyFourSeconds) {
  Start();
  clock->startTimer();
  // Sixty clock seconds in 54 real ones means that the clock gains a second every 0.9 s on
  // average. The times kept for a course are in these shorter seconds.
  t.Seconds(54);
  EXPECT_EQ(clock->minuteTxt->text + ":" + clock->secondTxt->text, "01:00");
}

}  // namespace
}  // namespace tv::test
