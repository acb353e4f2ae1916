// The twelve stunt courses as the game loads them: every one is driven to its finish by the
// input log recorded on it (runs/course_XX.ghost, made by record_course_runs), which also pins
// the simulation: the replay must cross the finish on the very step the recording did.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "CourseScene.h"
#include "game/stunts/ParkourMission.h"
#include "game/flow/LoadingManager.h"
#include "platform/io/AtomicFile.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

std::filesystem::path RunFile(int course) {
  return std::filesystem::path(TV_TEST_RUNS) / fmt::format("course_{:02d}.ghost", course);
}

class CourseRuns : public ::testing::TestWithParam<int> {};

TEST_P(CourseRuns, RecordedRunReachesTheFinishOnTheSameStep) {
  int course = GetParam();
  auto text = ReadFile(RunFile(course));
  ASSERT_TRUE(text) << text.Error();
  auto recorded = GhostRun::Parse(text.Value());
  ASSERT_TRUE(recorded);
  ASSERT_TRUE(recorded->finished());
  GhostReplayRequest request;
  request.file = RunFile(course);
  CourseScene s(course, &request);
  ASSERT_TRUE(s.m());
  ParkourMission* mission = ParkourMission::instance.get();
  ASSERT_TRUE(mission);
  // The course as built: 3 to 8 checkpoints named for scripts, a finish, a volume under the jumps.
  int checkpoints = int(mission->CheckPoints.size());
  EXPECT_GE(checkpoints, 3);
  EXPECT_LE(checkpoints, 8);
  for (int i = 0; i < checkpoints; ++i) EXPECT_EQ(mission->CheckPoints[i]->gameObject()->name(), fmt::format("CheckPoint_{}", i));
  EXPECT_TRUE(s.world.Find("FinishPoint"));
  EXPECT_TRUE(s.world.Find("FailTrigger_0"));

  for (int i = 0; i < 60 * 300 && !request.finished; ++i) s.t.Frames(1);
  ASSERT_TRUE(request.finished) << "course " << course;
  EXPECT_EQ(request.drivingSteps, recorded->drivingSteps());
  EXPECT_EQ(request.finishTime, recorded->finishTime);
  EXPECT_EQ(mission->nextCheckpointIndex, checkpoints) << "every checkpoint passed in order";
  EXPECT_EQ(s.store->GetString(fmt::format("StuntsLevel{}", course)), recorded->finishTime);
  EXPECT_EQ(keys::Get(*s.store, keys::TotalUnlockedEvents_Stunts), course == 0 ? 1 : 0)
      << "only the highest unlocked level unlocks the next";
}

INSTANTIATE_TEST_SUITE_P(AllCourses, CourseRuns, ::testing::Range(0, 12));

TEST(CourseFiles, ADamagedCourseLeavesTheOthersAndTheWayHome) {
  // Course 3 of a copy of the content folder is cut short.
  TempDir copy;
  std::filesystem::copy(TV_TEST_ASSETS, copy.path, std::filesystem::copy_options::recursive);
  auto broken = copy.path / "levels/stunts/course_03.json";
  std::string text = ReadFile(broken).Value();
  ASSERT_TRUE(WriteFileAtomic(broken, text.substr(0, text.size() / 2)));
  GameFixture g;
  PhysicsWorld physics{g.t.engine};
  Input input;
  AssetFolder assets{copy.path.string()};
  DataFolder folder{g.dir.path};
  ComponentTypes types;
  content::RegisterGameComponents(types);
  g.t.engine.Provide<Input>(&input);
  g.t.engine.Provide<AssetFolder>(&assets);
  g.t.engine.Provide<DataFolder>(&folder);
  g.t.engine.Provide<ComponentTypes>(&types);
  keys::Set(*g.store, keys::CurrentSelectedStuntEvent, 3);
  content::RegisterScenes(g.t.engine);
  g.t.engine.scenes().LoadScene("Gameplay_Stunts");
  g.t.engine.scenes().ApplyPendingSwitch();
  g.t.Frames(4);
  StuntsMissionManager* m = StuntsMissionManager::instance.get();
  ASSERT_TRUE(m);
  EXPECT_TRUE(g.Logged("course_03.json"));
  EXPECT_TRUE(g.Logged("Stunt course 3 could not be loaded"));
  EXPECT_TRUE(m->PauseScreen->activeSelf()) << "the pause screen offers the way home";
  EXPECT_TRUE(m->Missions[4]) << "the other courses loaded";
  m->Home();
  EXPECT_EQ(LoadingManager::instance->SceneName, "MainMenu");
}

}  // namespace
}  // namespace tv::test
