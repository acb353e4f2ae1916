// The ghost of the best run: the file, recording, exact replay, the translucent second car.
#include <gtest/gtest.h>

#include <fstream>

#include "StuntFixture.h"
#include "platform/io/AtomicFile.h"
#include "platform/render/MeshRenderer.h"

namespace tv::test {
namespace {

// Drives the fixture's straight course: a wait, the engine start, a reverse into the failure
// volume behind the start and a retry, then full throttle with a little steering to the finish.
void DriveTheCourse(StuntFixture& f, bool slowStart = false) {
  f.Start();
  f.Steps(slowStart ? 40 : 10);
  f.m->StartVehicleEngine();
  f.clock->startTimer();
  // The player's axes, read by the recorder as the game reads them.
  Input& in = f.input;
  in.SetAxisOverride("Brake", 0.8f);  // at a standstill: reverse
  in.SetAxisOverride("Steering", 0.05f);
  for (int i = 0; i < 400 && !f.m->isMissionFailed; ++i) f.Steps(1);
  ASSERT_TRUE(f.m->isMissionFailed);
  f.Steps(20);
  f.m->RetryMissionFromLastCheckpoint();
  in.SetAxisOverride("Brake", 0);
  in.SetAxisOverride("Throttle", 1);
  in.SetAxisOverride("Steering", -0.02f);
  for (int i = 0; i < 1500 && !f.m->MissionCompleteScreen->activeSelf(); ++i) f.Steps(1);
  ASSERT_TRUE(f.m->MissionCompleteScreen->activeSelf());
}

std::string ReadAll(const std::filesystem::path& p) {
  auto r = ReadFile(p);
  return r ? r.Value() : std::string();
}

TEST(GhostRunFile, RoundTripsAndRejectsDamagedOrForeignText) {
  GhostRun run;
  run.course = 4;
  run.car = 2;
  run.inputs = {GhostInput{255, 0, -127, 0, 0, false}, GhostInput{255, 0, -127, 0, 0, false}, GhostInput{0, 255, 3, 9, 1, true}};
  run.events = {{2, GhostEvent::Kind::Start}, {3, GhostEvent::Kind::Retry, {1.5f, 0.8f, -3.25e-7f}, glm::quat(0.6f, 0, 0.8f, 0)}};
  run.startStep = 2, run.finishStep = 3, run.finishTime = "00:42";
  std::string text = run.Serialize();
  auto back = GhostRun::Parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Serialize(), text);
  EXPECT_EQ(back->inputs, run.inputs);
  EXPECT_EQ(back->events[1].position, run.events[1].position) << "positions survive bit for bit";
  EXPECT_EQ(back->events[1].rotation, run.events[1].rotation);
  EXPECT_EQ(back->drivingSteps(), 1);
  EXPECT_EQ(back->car, 2);
  EXPECT_NE(text.find("run 2 255 0 -127 0 0 0"), std::string::npos) << "held inputs are one line";

  // Steering that moves every step under held pedals: one line of values, read back the same.
  GhostRun wheel;
  for (int i = 0; i < 30; ++i) wheel.inputs.push_back(GhostInput{255, 0, int8_t(i * 4 - 60), 0, 0, false});
  std::string wheelText = wheel.Serialize();
  EXPECT_NE(wheelText.find("steer 30 255 0 0 0 0 -60 -56 -52"), std::string::npos) << wheelText;
  auto wheelBack = GhostRun::Parse(wheelText);
  ASSERT_TRUE(wheelBack);
  EXPECT_EQ(wheelBack->inputs, wheel.inputs);

  std::string flipped = text;
  flipped[text.find("255")] = '1';
  struct Bad {
    std::string text, why;
  };
  for (const Bad& b : {Bad{flipped, "checksum mismatch"}, Bad{"hello\n", "not a ghost file"},
                       Bad{text.substr(0, text.size() / 2), "no checksum line"}, Bad{"", "not a ghost file"}}) {
    std::string why;
    EXPECT_FALSE(GhostRun::Parse(b.text, &why));
    EXPECT_EQ(why, b.why);
  }
}

TEST(StuntGhostRuns, BestRunIsKeptAndReplaysToTheSameFinishBitForBit) {
  std::string text;
  glm::vec3 recordedEnd;
  {
    StuntFixture rec;
    DriveTheCourse(rec);
    auto path = StuntGhost::instance->GhostPath(0);
    ASSERT_TRUE(path);
    text = ReadAll(*path);
    recordedEnd = rec.car()->transform()->position();
    EXPECT_EQ(rec.store->GetString("StuntsLevel0"), GhostRun::Parse(text).value_or(GhostRun{}).finishTime);
  }
  auto run = GhostRun::Parse(text);
  ASSERT_TRUE(run) << text.substr(0, 200);
  EXPECT_TRUE(run->finished());
  ASSERT_EQ(run->events.size(), 2u);
  EXPECT_EQ(run->events[1].kind, GhostEvent::Kind::Retry);
  // Pinned: the steps this run takes from the engine start to the finish.
  EXPECT_EQ(run->drivingSteps(), 518);

  // A fresh scene replays the file on the player's own car: same finish step, same pose.
  StuntFixture play;
  ASSERT_TRUE(WriteFileAtomic(play.dir.path / "replay.ghost", text));
  GhostReplayRequest request;
  request.file = play.dir.path / "replay.ghost";
  play.t.engine.Provide<GhostReplayRequest>(&request);
  play.Start();
  for (int i = 0; i < 2000 && !request.finished; ++i) play.Steps(1);
  ASSERT_TRUE(request.finished);
  EXPECT_EQ(request.drivingSteps, run->drivingSteps());
  EXPECT_EQ(request.finishTime, run->finishTime);
  for (int i = 0; i < 400 && !play.m->MissionCompleteScreen->activeSelf(); ++i) play.Steps(1);
  // Both runs froze the car 0.2 s after the finish: the poses agree to the bit.
  EXPECT_EQ(play.car()->transform()->position(), recordedEnd);
}

TEST(StuntGhostRuns, LaterAttemptRacesATranslucentGhostThatTouchesNothingButTheTrack) {
  std::string best;
  {
    StuntFixture first;
    DriveTheCourse(first);
    best = ReadAll(*StuntGhost::instance->GhostPath(0));
  }
  StuntFixture second;
  second.carVisuals = true;
  ASSERT_TRUE(WriteFileAtomic(second.dir.path / "StuntGhost_0.ghost", best));
  second.Start();
  GameObject* ghost = StuntGhost::instance->ghostCar();
  ASSERT_TRUE(ghost);
  EXPECT_FALSE(ghost->CompareTag("Player"));
  int materials = 0;
  for (auto* r : ghost->GetComponentsInChildren<MeshRenderer>(true))
    for (auto& mat : r->sharedMaterials) {
      ++materials;
      EXPECT_LT(mat->color.a, 1);
    }
  EXPECT_GT(materials, 0) << "a ghost that draws nothing is not translucent";
  // The ghost waits for the player's engine start.
  second.Steps(100);
  EXPECT_NEAR(ghost->transform()->position().z, second.car()->transform()->position().z, 0.3f);
  // The player then stands still on the start while the ghost drives through it and on to the end.
  second.m->StartVehicleEngine();
  for (int i = 0; i < 600; ++i) second.Steps(1);
  EXPECT_GT(ghost->transform()->position().z, 100);
  EXPECT_NEAR(second.car()->transform()->position().z, 0, 0.2f) << "the ghost passed through the player's car";
  EXPECT_EQ(second.course()->nextCheckpointIndex, 0) << "the ghost passes no checkpoint";
  EXPECT_FALSE(second.m->isMissionFailed) << "nor fails the mission";

  // A slower finish (twelve seconds idle after the start) keeps the better file.
  second.Steps(600);
  second.Drive(1, 15);
  ASSERT_TRUE(second.m->MissionCompleteScreen->activeSelf());
  EXPECT_EQ(ReadAll(second.dir.path / "StuntGhost_0.ghost"), best);
}

TEST(StuntGhostRuns, DamagedOrForeignGhostFileIsIgnoredWithAWarningAndTheCoursePlays) {
  struct Case {
    std::string text, warning;
  };
  GhostRun other;
  other.course = 5, other.startStep = 0, other.finishStep = 0;
  for (const Case& c : {Case{"torqueville-ghost 1\ngarbage\nsum 00000000\n", "checksum mismatch"},
                        Case{other.Serialize(), "it is not a finished run of course 0"}}) {
    StuntFixture f;
    { std::ofstream(f.dir.path / "StuntGhost_0.ghost") << c.text; }
    f.Start();
    EXPECT_TRUE(f.Logged(c.warning)) << c.warning;
    EXPECT_FALSE(StuntGhost::instance->ghostCar());
    ASSERT_TRUE(f.car());
    f.m->StartVehicleEngine();
    f.Drive(1, 1);
    EXPECT_GT(f.vc()->speed, 5);
  }
}

}  // namespace
}  // namespace tv::test
