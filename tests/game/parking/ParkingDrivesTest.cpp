// Every mission, driven into its bay from its start by the inputs of a recorded drive: the
// logs in drives/ hold the axes a player would press, frame by frame, with the starting car.
// DISABLED_RecordDrives writes them again (after a change of a mission's layout):
//   parking_drive_tests --gtest_also_run_disabled_tests --gtest_filter=*RecordDrives*
// (PARKING_MISSION=N records only mission N).
#include <gtest/gtest.h>

#include <cstdlib>

#include "ParkingAutopilot.h"
#include "game/flow/LoadingManager.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

constexpr int kMissions = 25;
constexpr int kHoldFrames = 4 * 60;  // after the log: the bay's fill needs 3.33 s

// One lot plays all the missions in turn, so its store carries over from one to the next. That is
// why the reward is checked as a difference from cashBefore and not as a total.
TEST(ParkingDrives, EveryMissionIsDrivenIntoItsBayByItsRecordedLog) {
  ParkingLot lot;
  for (int i = 0; i < kMissions; ++i) {
    DriveLog log;
    ASSERT_TRUE(log.Load(DriveLog::PathFor(i))) << "no drive recorded for mission " << i;
    lot.Load(i);
    ASSERT_TRUE(lot.car()) << i;
    ASSERT_FALSE(lot.manager()->StartFilling) << "mission " << i << " starts outside its bay";
    int cashBefore = keys::Get(*lot.store, keys::TotalCash);
    lot.StartEngine();
    // Index of the first log entry not yet applied. Entries are matched by equality with the frame
    // counter, so they must stand in ascending frame order: one whose frame has already passed
    // would hold back all that follow it.
    size_t next = 0;
    int frame = 0;
    // Ends at completion, or 240 frames after the log's end. A recorded log has no entries for
    // that tail, so its last axis values stay in force there.
    for (; frame < log.frames + kHoldFrames && !lot.complete(); ++frame) {
      while (next < log.entries.size() && log.entries[next].frame == frame) lot.Apply(log.entries[next++]);
      lot.t.Frames(1);
    }
    EXPECT_TRUE(lot.complete()) << "mission " << i << " not parked; the car ended at "
                                << lot.car()->transform()->position().x << ", " << lot.car()->transform()->position().z;
    // At 60 frames a second a fill of 3.33 s takes 200 frames, so even a car standing in the bay
    // from frame 0 could not finish earlier.
    EXPECT_GE(frame, 200) << "mission " << i << " completed sooner than a full bay fill";
    EXPECT_EQ(lot.store->GetInt("ParkingStars" + std::to_string(i), 0), 1) << i;
    EXPECT_EQ(keys::Get(*lot.store, keys::TotalCash) - cashBefore, ParkingMission_Handler::instance->MissionCompleteReward_Cash)
        << i;
  }
}

TEST(ParkingDrives, AMissingOrDamagedMissionFileLeavesTheOtherMissionsAndTheWayHome) {
  TempDir copy;
  std::filesystem::copy(TV_TEST_ASSETS, copy.path / "assets", std::filesystem::copy_options::recursive);
  std::filesystem::path levels = copy.path / "assets/levels/parking";
  std::filesystem::remove(levels / "mission_04.json");
  {
    // Mission 3 names a component class that does not exist, deep in its layout.
    std::ifstream in(levels / "mission_03.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The search starts at "Layout" so that an earlier ParkingProp is not the one replaced.
    // Without a "Layout", find gets npos as its start and returns npos, which the assertion below
    // catches.
    auto at = text.find("\"class\": \"ParkingProp\"", text.find("\"Layout\""));
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("\"class\": \"ParkingProp\"").size(), "\"class\": \"NoSuchProp\"");
    // Opening for output truncates the file, so its whole content has to be in text by now. The
    // unnamed stream closes at the end of this statement, before the lot is built on the copy.
    std::ofstream(levels / "mission_03.json") << text;
  }
  ParkingLot lot(copy.path / "assets");
  for (int i : {3, 4}) {
    lot.Load(i);
    ASSERT_TRUE(lot.manager()) << i;
    EXPECT_TRUE(lot.Logged("Gameplay_Parking: mission " + std::to_string(i) + " did not load")) << i;
    EXPECT_TRUE(lot.Logged("Parking_Missions_Manager: mission " + std::to_string(i) + " is missing")) << i;
    EXPECT_FALSE(lot.car()) << i;
    GameObject* home = lot.manager()->Homebtn_Pause.get();
    ASSERT_TRUE(home && home->activeInHierarchy()) << "the pause screen offers the way home";
    home->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(LoadingManager::instance->SceneName, "MainMenu");
  }
  // The others still play.
  lot.Load(5);
  EXPECT_TRUE(lot.car());
  // A failed mission must not shift the others: mission 5 is still at index 5 although slot 3 is
  // empty.
  EXPECT_TRUE(lot.manager()->Missions[5]->activeSelf());
  EXPECT_FALSE(lot.manager()->Missions[3]) << "the damaged mission left nothing behind";
  EXPECT_EQ(lot.world.Find("Missions_3"), nullptr);
}

TEST(ParkingDrives, DISABLED_RecordDrives) {
  ParkingLot lot;
  const char* only = std::getenv("PARKING_MISSION");
  for (int i = 0; i < kMissions; ++i) {
    // atoi returns 0 for text that is no number, so such a value selects mission 0.
    if (only && std::atoi(only) != i) continue;
    lot.Load(i);
    ASSERT_TRUE(lot.car()) << i;
    lot.StartEngine();
    VehicleController& car = *lot.controller();
    glm::vec3 s = lot.car()->transform()->position();
    Autopilot pilot(LoadRoute(i));
    DriveLog log;
    int frame = 0;
    for (; frame < 90 * 60 && !lot.complete(); ++frame) {
      DriveLog::Entry e = pilot.Step(car, {s.x, s.z});
      e.frame = frame;
      // Only changes are logged: inputs equal from frame 10 to 50 give one entry, at 10. Apply
      // comes before the frame runs, just as in the replay, so both feed the same values to the
      // same frame.
      if (log.entries.empty() || !log.entries.back().SameInputs(e)) {
        log.entries.push_back(e);
        lot.Apply(e);
      }
      lot.t.Frames(1);
      if (std::getenv("PARKING_TRACE") && frame % 30 == 0) {
        glm::vec3 q = lot.car()->transform()->position();
        std::printf("  %d: %.2f %.2f v %.1f steer %.2f gas %.2f brake %.2f hand %.2f\n", frame, q.x, q.z, car.speed, e.steer,
                    e.throttle, e.brake, e.handbrake);
      }
    }
    glm::vec3 p = lot.car()->transform()->position();
    EXPECT_TRUE(lot.complete()) << "mission " << i << ": the autopilot ended at " << p.x << ", " << p.z;
    log.frames = frame;
    // A failed drive writes nothing, so an earlier log of that mission stays as it was.
    if (lot.complete()) log.Save(DriveLog::PathFor(i), fmt::format("mission {}, recorded by DISABLED_RecordDrives", i));
    std::printf("mission %d: %s after %d frames at %.2f %.2f\n", i, lot.complete() ? "parked" : "NOT parked", frame, p.x, p.z);
  }
}

}  // namespace
}  // namespace tv::test
