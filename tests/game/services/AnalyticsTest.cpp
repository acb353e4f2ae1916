// Analytics: the event names, the local log with its rotation and a full disk, the batch upload
// to the server, the dependency check's message, and the menu's event when offline.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "game/services/AnalyticsBootstrap.h"
#include "game/services/AnalyticsManager.h"
#include "game/shell/MenuFixture.h"
#include "platform/io/Json.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/ServiceSession.h"
#include "support/ConfigServer.h"
#include "support/GameFixture.h"

namespace tv {
namespace {

// Parses each line as a JSON document of its own, so a line cut short would fail here instead of
// being skipped. A file that does not exist gives an empty list, which the menu test below relies
// on when no event was written.
std::vector<OrderedJson> ReadEvents(const std::filesystem::path& file) {
  std::vector<OrderedJson> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(OrderedJson::parse(line));
  return out;
}

// The fixture's base comes first, so the directory and the engine's log exist when sdk is built
// from them. The service is provided before the manager is created, and one frame runs before a
// test body uses the manager.
struct AnalyticsTest : ::testing::Test, test::GameFixture {
  AnalyticsService sdk{dir.path / "data", t.engine.log()};
  AnalyticsManager* manager = nullptr;
  AnalyticsTest() {
    t.engine.Provide<AnalyticsService>(&sdk);
    manager = world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    std::filesystem::create_directories(dir.path / "data");
    t.Frames(1);
  }
};

// Levels and levels are different methods, told apart only by case: (3, "Start") becomes
// "Level_3Start", while ("Stage", 12) becomes "Stage12".
TEST_F(AnalyticsTest, EventNamesFollowTheirPrefixes) {
  AnalyticsManager* a = AnalyticsManager::instance.get();
  ASSERT_EQ(a, manager);
  a->Levels(3, "Start");
  a->levels("Stage", 12);
  a->test("Open");
  // An empty name is still sent, as the bare prefix "ADS_".
  a->ADS("");
  a->ADS("Rewarded");
  a->MainMenu("Play");
  a->Garage("Paint");
  a->SendCustomMessage("Internet_Disconnected");
  a->FCAnalyticsEvent("Parking_Level", 4);
  auto events = ReadEvents(sdk.file());
  std::vector<std::pair<std::string, std::string>> got;
  for (auto& e : events) got.emplace_back(e["event"], e["source"]);
  // Comparing whole lists also checks the order and that no call wrote a second event.
  // FCAnalyticsEvent is the one call here whose source is "engine".
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                     {"Level_3Start", "sdk"}, {"Stage12", "sdk"}, {"Open1", "sdk"}, {"ADS_", "sdk"},
                     {"ADS_Rewarded", "sdk"}, {"MainMenu_Play", "sdk"}, {"Garage_Paint", "sdk"},
                     {"Internet_Disconnected", "sdk"}, {"Parking_Level4", "engine"}}));
  EXPECT_TRUE(manager->CallOperation("test", Value(std::string("Bound")))) << "scene widgets reach it by name";
  // The true result above does not show that the argument arrived; the last line of the file does,
  // since "Bound" has become "Bound1".
  EXPECT_EQ(ReadEvents(sdk.file()).back()["event"], "Bound1");
}

TEST(AnalyticsService, RotatesPastTheLimitAndKeepsEveryLineWhole) {
  test::TempDir dir;
  Log log;
  // The limit of 300 bytes is small enough for twenty events to force a rotation.
  AnalyticsService sdk(dir.path, log, 300);
  for (int i = 0; i < 20; ++i) sdk.LogEvent("event_" + std::to_string(i));
  EXPECT_LE(std::filesystem::file_size(sdk.file()), 300u);
  EXPECT_LE(std::filesystem::file_size(sdk.rotatedFile()), 300u);
  auto newest = ReadEvents(sdk.file());
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(newest.back()["event"], "event_19");
  // The rotated file must end right where the current one begins. If the current file holds events
  // 17, 18 and 19, its size is 3 and the rotated file has to end with event_16, so nothing is lost
  // at the seam.
  EXPECT_EQ(ReadEvents(sdk.rotatedFile()).back()["event"].get<std::string>(),
            "event_" + std::to_string(19 - newest.size()));
}

TEST(AnalyticsService, AFullDiskWarnsOnceAndTheEventsStayQueuedForUpload) {
  test::TempDir dir;
  Log log;
  log.SetEcho(false, false);
  FileOps full = PosixFileOps();
  // Only the write is replaced, and it fails the POSIX way, with -1 and errno set. The other file
  // operations stay real, so the log file may still be created.
  full.write = [](int, const void*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  // A limit of 1 MiB keeps rotation out of this test.
  AnalyticsService sdk(dir.path, log, 1 << 20, full);
  for (int i = 0; i < 5; ++i) sdk.LogEvent("lost");
  EXPECT_EQ(log.Count("Analytics: cannot write"), 1u);
  EXPECT_TRUE(log.Contains("No space left on device"));
  // Lost from the file only: the upload queue still holds every one.
  const auto file = dir.path / "analytics.jsonl";
  // The file may be missing or empty; both are right. Existence is asked first because file_size
  // throws for a missing file.
  EXPECT_EQ(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0, 0u) << "no partial line";
  EXPECT_EQ(sdk.PendingCount(), 5u);
}

TEST(AnalyticsService, UploadsInBatchesAndKeepsEventsWhileTheServerIsAway) {
  test::TempDir dir;
  Log log;
  log.SetEcho(false, false);
  auto events = dir.path / "uploaded.jsonl";
  int port = 0;
  {
    test::ConfigServer server(dir.path, "{}", {"--events", events.string()});
    port = server.port();
    ServicesSettings s;
    s.configServer = server.address();
    ServiceSession session(s, dir.path, log);
    AnalyticsService sdk(dir.path, log);
    // Five events more than one batch, so a single UploadPending call has to send two requests: a
    // full batch and one of five.
    for (int i = 0; i < int(AnalyticsService::kBatchSize) + 5; ++i) sdk.LogEvent("e" + std::to_string(i));
    // A refused upload must leave the queue as it was; the total at the end would fall short if
    // these events were dropped.
    EXPECT_FALSE(sdk.UploadPending(session)) << "not signed in yet";
    std::string error;
    ASSERT_TRUE(session.SignInAnonymously(error)) << error;
    EXPECT_TRUE(sdk.UploadPending(session));
    EXPECT_EQ(sdk.PendingCount(), 0u);
    EXPECT_EQ(server.WaitForRequests("POST /v1/events 204", 2), 2);

    server.Stop();
    sdk.LogEvent("while_offline");
    EXPECT_FALSE(sdk.UploadPending(session));
    EXPECT_EQ(sdk.PendingCount(), 1u);
  }
  std::ifstream in(events);
  size_t total = 0;
  // Each line's size is the number of events in it, so the sum counts events and not requests.
  // "while_offline" never reached the server and is not part of it.
  for (std::string line; std::getline(in, line);) total += OrderedJson::parse(line).size();
  EXPECT_EQ(total, AnalyticsService::kBatchSize + 5);
  (void)port;
}

TEST(AnalyticsBootstrapTest, AFailedDependencyCheckIsLoggedAndLeavesNoApp) {
  test::GameFixture f;
  // A regular file stands where the service needs a directory, so its data directory cannot be
  // made.
  std::ofstream(f.dir.path / "file") << "x";
  AnalyticsService sdk(f.dir.path / "file" / "under_a_file", f.t.engine.log());
  f.t.engine.Provide<AnalyticsService>(&sdk);
  auto* boot = f.world.CreateObject("Analytics")->AddComponent<AnalyticsBootstrap>();
  // Up to 500 frames with a millisecond of real time after each; the loop ends as soon as the
  // message appears.
  for (int i = 0; i < 500 && !f.Logged("Could not resolve"); ++i) {
    f.t.Frames(1);
    usleep(1000);
  }
  EXPECT_TRUE(f.Logged("Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_EQ(boot->app, nullptr);

  AnalyticsService good(f.dir.path / "good", f.t.engine.log());
  f.t.engine.Provide<AnalyticsService>(&good);
  // A new component makes its own check against the service provided just before; the first one
  // has already failed.
  auto* ok = f.world.CreateObject("Analytics2")->AddComponent<AnalyticsBootstrap>();
  for (int i = 0; i < 500 && !ok->app; ++i) {
    f.t.Frames(1);
    usleep(1000);
  }
  EXPECT_EQ(ok->app, &good);
}

TEST(MenuAnalytics, TheMenuReportsAMissingNetworkOnce) {
  for (bool reachable : {false, true}) {
    test::MenuFixture f;
    FixedReachability reach(reachable);
    f.t.engine.Provide<Reachability>(&reach);
    AnalyticsService sdk(f.dir.path, f.t.engine.log());
    f.t.engine.Provide<AnalyticsService>(&sdk);
    AnalyticsManager* manager = f.world.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    f.t.Frames(1);
    ASSERT_EQ(AnalyticsManager::instance.get(), manager);
    f.Build([] {});
    // The second frame shows that the event is not repeated while the network stays away.
    f.t.Frames(2);
    auto events = ReadEvents(sdk.file());
    EXPECT_EQ(events.size(), reachable ? 0u : 1u);
    // EXPECT_EQ does not stop the test, so the list is checked for being empty before its first
    // element is read.
    if (!reachable && !events.empty()) {
      EXPECT_EQ(events[0]["event"], "Internet_Disconnected");
    }
  }
}

}  // namespace
}  // namespace tv
