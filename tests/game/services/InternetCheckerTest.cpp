// The connectivity watchdog against the real server: the probe is only sent when the stored
// switch is 1, the answers that count as offline and online, the freeze and the retry.
#include <gtest/gtest.h>

#include "game/services/InternetChecker.h"
#include "game/services/Remteconfg.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/net/Reachability.h"
#include "platform/services/ServiceSession.h"
#include "support/ConfigServer.h"
#include "support/GameFixture.h"

namespace tv {
namespace {

// The tests and the checker meet in shared state: the stored switch, the engine's time scale, the
// audio pause and the reachability flag. Whatever the first check should see has to be set before
// Start, because Start already runs a frame.
struct InternetCheckerTest : ::testing::Test, test::GameFixture {
  std::unique_ptr<ServiceSession> session;
  FixedReachability reach{true};
  AudioSystem audio{t.engine, std::make_unique<NullAudioDevice>()};
  InternetChecker* checker = nullptr;
  GameObject* panel = nullptr;

  InternetCheckerTest() {
    t.engine.Provide<Reachability>(&reach);
    t.engine.Provide<AudioSystem>(&audio);
  }
  ~InternetCheckerTest() override {
    // This runs before the members are destroyed, so the checker goes while the session and the
    // audio system still exist. The pointer is null when a test has already destroyed the checker
    // itself.
    if (checker) world.DestroyImmediate(checker->gameObject());
  }
  void Start(const std::string& address) {
    ServicesSettings s;
    s.configServer = address;
    session = std::make_unique<ServiceSession>(s, dir.path, t.engine.log());
    t.engine.Provide<ServiceSession>(session.get());
    GameObject* o = world.CreateObject("InternetChecker");
    panel = world.CreateObject("noInternetPanel", o->transform());
    checker = o->AddComponent<InternetChecker>();
    // The fields are filled in after AddComponent but before the first frame, which is when the
    // first check can happen.
    checker->noInternetPanel = panel;
    checker->retryButton = world.CreateObject("retryButton", panel->transform())->AddComponent<Button>();
    // Far below the 3000 ms stall used later, so a stalled probe is given up long before its
    // answer comes.
    checker->probeTimeout = 0.3f;
    t.Frames(1);
  }
  // Runs frames (1/60 s each on the manual clock) until the condition holds; the probe answers on
  // its own thread in real time, so each frame also lets a little real time pass.
  template <class F>
  bool FramesUntil(F done, int maxFrames = 600) {
    // The default of 600 frames is 10 s on the manual clock and at least 1.2 s of real time.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      t.Frames(1);
      usleep(2000);
    }
    // Asked once more, so a condition that comes true in the last frame still counts.
    return done();
  }
  // All three signs are needed; a false result says only that at least one of them is missing.
  bool Frozen() { return t.engine.time().timeScale() == 0 && audio.paused() && panel->activeSelf(); }
};

TEST_F(InternetCheckerTest, WithoutTheStoredSwitchNoProbeIsEverSent) {
  test::ConfigServer server(dir.path, "{}");
  Start(server.address());
  EXPECT_FALSE(panel->activeSelf()) << "hidden at start";
  t.Seconds(10);  // three checks' worth
  // Until here the key was absent; now it is stored as 0. Both must mean off, and the 4 s that
  // follow are longer than the loop's 3 s pause.
  store->SetInt("internetCheckBool", 0);
  t.Seconds(4);
  EXPECT_EQ(checker->probesSent(), 0);
  EXPECT_EQ(server.CountRequests("/generate_204"), 0);
  EXPECT_FALSE(checker->isOffline);
}

TEST_F(InternetCheckerTest, NoReachabilityFreezesAtTheNextTickWithoutARequest) {
  test::ConfigServer server(dir.path, "{}");
  store->SetInt("internetCheckBool", 1);
  reach.reachable = false;
  // A value other than 1 shows that the checker saves the scale it finds and does not assume
  // normal speed.
  t.engine.time().SetTimeScale(0.5f);
  Start(server.address());
  EXPECT_TRUE(Frozen());
  EXPECT_FLOAT_EQ(checker->savedTimeScale, 0.5f);
  EXPECT_EQ(server.CountRequests("/generate_204"), 0);
}

// Going offline on a pause screen and back: the game is still paused, time and sound.
TEST_F(InternetCheckerTest, BackOnlineLeavesAPausedGamePausedAndSilent) {
  test::ConfigServer server(dir.path, "{}");
  store->SetInt("internetCheckBool", 1);
  reach.reachable = false;
  t.engine.time().SetTimeScale(0);
  audio.SetPaused(true);
  Start(server.address());
  // Time and sound were stopped before the checker started, so here the panel is the part that
  // proves the freeze took place.
  ASSERT_TRUE(Frozen());
  reach.reachable = true;
  // Checks at once instead of waiting for the loop; the probe's answer still needs frames to
  // arrive.
  checker->CheckInternet();
  ASSERT_TRUE(FramesUntil([&] { return !checker->isOffline; }));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(t.engine.time().timeScale(), 0);
  EXPECT_TRUE(audio.paused()) << "the pause screen's silence, not the freeze's";
}

TEST_F(InternetCheckerTest, ProbeAnswersDecideOnlineOrOffline) {
  struct Case {
    std::vector<std::string> options;
    bool offline;
  };
  const Case cases[] = {
      {{}, false},                            // 204
      {{"--probe-status", "200"}, false},     // a captive portal's page
      {{"--probe-status", "500"}, true},
      {{"--probe-status", "404"}, true},
      {{"--stall-ms", "3000"}, true},         // past the time-out
  };
  store->SetInt("internetCheckBool", 1);
  for (const Case& c : cases) {
    test::ConfigServer server(dir.path, "{}", c.options);
    Start(server.address());
    int64_t frameBefore = t.engine.time().frameCount();
    // A time-out counts as an answer too, otherwise the stalled case would never get past this
    // line.
    ASSERT_TRUE(FramesUntil([&] { return checker->probesAnswered() >= 1; }));
    EXPECT_EQ(checker->isOffline, c.offline) << (c.options.empty() ? "204" : c.options[1]);
    EXPECT_EQ(Frozen(), c.offline);
    // A probe that blocked the main thread would have been answered inside Start, and hardly a
    // frame would pass here.
    EXPECT_GT(t.engine.time().frameCount(), frameBefore + 1) << "frames run while the probe is out";
    // Each case needs a fresh checker, and the old one must go before Start replaces the session.
    // The scale and the sound are reset because an offline case leaves them frozen.
    world.DestroyImmediate(checker->gameObject());
    checker = nullptr;
    t.engine.time().SetTimeScale(1);
    audio.SetPaused(false);
  }
}

TEST_F(InternetCheckerTest, RetryWhenTheServerIsBackRestoresAndFetchesTheConfigurationAgain) {
  int port = test::ClosedPort(dir.path);
  store->SetInt("internetCheckBool", 1);
  Start("http://127.0.0.1:" + std::to_string(port));
  Remteconfg* config = world.CreateObject("Remteconfg")->AddComponent<Remteconfg>();
  // Waits for the failed first fetch as well, so that a count of 2 further down can only come from
  // the retry.
  ASSERT_TRUE(FramesUntil([&] { return checker->isOffline && config->fetchesCompleted() == 1; }));
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(config->HasValidConfig());

  // The server takes over the port that was closed, because the session's address was fixed in
  // Start.
  test::ConfigServer server(dir.path, R"({"entireGameInternetCheck": true})", {}, port);
  checker->retryButton->Press();
  // Well inside the 3 s pause of the loop: the retry's own probe reopens the game.
  ASSERT_TRUE(FramesUntil([&] { return !checker->isOffline; }, 60));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(t.engine.time().timeScale(), 1);
  EXPECT_FALSE(audio.paused());
  ASSERT_TRUE(FramesUntil([&] { return config->fetchesCompleted() == 2; }));
  EXPECT_TRUE(config->HasValidConfig()) << "the configuration that never arrived is fetched again";
  EXPECT_EQ(server.WaitForRequests("POST /v1/config 200", 1), 1);
  // The fixture's destructor takes care of the checker only, so this component is removed here,
  // while the session is alive.
  world.DestroyImmediate(config->gameObject());
}

TEST_F(InternetCheckerTest, ServerStoppedFreezesPlayAndItsReturnResumesIt) {
  store->SetInt("internetCheckBool", 1);
  auto server = std::make_unique<test::ConfigServer>(dir.path, "{}");
  int port = server->port();
  Start(server->address());
  ASSERT_TRUE(FramesUntil([&] { return server->CountRequests("/generate_204") > 0; }));
  t.Frames(5);
  EXPECT_FALSE(checker->isOffline);
  server->Stop();
  // 400 frames are about 6.7 s of game time, enough for two pauses of the loop.
  ASSERT_TRUE(FramesUntil([&] { return checker->isOffline; }, 400)) << "offline by the next check";
  t.Seconds(7);
  EXPECT_TRUE(Frozen()) << "keeps probing, stays frozen";
  // The new server is built before the old object is released, so the port is free only because of
  // the Stop above.
  server = std::make_unique<test::ConfigServer>(dir.path, "{}", std::vector<std::string>{}, port);
  // Nobody presses retry here: the loop finds the server by itself. Its pause therefore cannot
  // depend on scaled time, which stands still during the freeze.
  ASSERT_TRUE(FramesUntil([&] { return !checker->isOffline; }, 400));
  EXPECT_EQ(t.engine.time().timeScale(), 1);
}

}  // namespace
}  // namespace tv
