// The remote configuration over real HTTP against the development server: sign-in, fetch, the
// cache, and every way the server can fail (the game falls back with one warning).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "game/ads/AdsManager.h"
#include "game/services/Remteconfg.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServiceSession.h"
#include "support/ConfigServer.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace tv {
namespace {

// Both numbers lie above the coordinator's lower bounds, so they reach it unchanged.
const char* kConfig = R"({"TimerInter": 42, "NativeRefreshTime": 50, "entireGameInternetCheck": true})";

// The token and the cache live in dir, so a second session over the same directory behaves like a
// later run of the game.
struct HttpConfigTest : ::testing::Test {
  test::TempDir dir;
  Log log;
  HttpConfigTest() { log.SetEcho(false, false); }

  // Short time-outs keep the failing cases quick; the stalled server waits 3000 ms against the 400
  // ms allowed here.
  ServicesSettings Settings(const std::string& address, int timeoutMs = 400) {
    ServicesSettings s;
    s.configServer = address;
    s.requestTimeoutMs = timeoutMs;
    s.connectTimeoutMs = timeoutMs;
    s.maxConfigBytes = 64 * 1024;
    return s;
  }
  // Signs in only when no token is stored. A failed sign-in is recorded as a test failure but the
  // fetch still runs, so tests that expect sign-in to fail call the client directly.
  ConfigResponse Fetch(ServiceSession& session) {
    std::string error;
    if (!session.IsSignedIn() && !session.SignInAnonymously(error)) ADD_FAILURE() << error;
    return RemoteConfigClient(session).FetchConfigs({}, {});
  }
  size_t Warnings() const {
    size_t n = 0;
    for (auto& l : log.Lines()) n += l.level == LogLevel::Warning;
    return n;
  }
};

TEST_F(HttpConfigTest, SignsInFetchesCachesAndRevalidatesWithTheETag) {
  test::ConfigServer server(dir.path, kConfig);
  ServiceSession session(Settings(server.address()), dir.path, log);
  ConfigResponse first = Fetch(session);
  EXPECT_EQ(first.requestOrigin, ConfigOrigin::Remote);
  EXPECT_EQ(first.config["TimerInter"], 42);

  struct stat st{};
  ASSERT_EQ(stat((dir.path / ServiceSession::kTokenFile).c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for others.
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the token is owner-only";
  std::string token;
  std::ifstream(dir.path / ServiceSession::kTokenFile) >> token;
  EXPECT_TRUE(IsValidToken(token));
  for (auto& l : log.Lines()) EXPECT_EQ(l.text.find(token), std::string::npos) << "token logged: " << l.text;
  EXPECT_TRUE(std::filesystem::exists(dir.path / RemoteConfigClient::kCacheFile));

  // A later run is signed in already and gets a 304 for the same file.
  ServiceSession again(Settings(server.address()), dir.path, log);
  EXPECT_TRUE(again.IsSignedIn());
  ConfigResponse second = Fetch(again);
  EXPECT_EQ(second.requestOrigin, ConfigOrigin::Remote);
  // A 304 carries no body, so these values can only have come from the cache, although the origin
  // is still Remote.
  EXPECT_EQ(second.config, first.config);
  // One sign-in for two sessions: the second used the stored token.
  EXPECT_EQ(server.WaitForRequests("POST /v1/auth/anonymous", 1), 1);
  EXPECT_EQ(server.WaitForRequests("POST /v1/config 304", 1), 1);

  server.SetConfig(R"({"TimerInter": 7})");
  EXPECT_EQ(Fetch(again).config["TimerInter"], 7) << "a changed file is fetched anew";
  // Covers the whole run, so neither the 304 nor the changed file may cause a warning.
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(HttpConfigTest, ABadServerLeavesTheCacheInChargeWithOneWarning) {
  {
    // This server exists only to fill the cache and store a token; it is gone before the bad ones
    // start.
    test::ConfigServer good(dir.path, kConfig);
    ServiceSession session(Settings(good.address()), dir.path, log);
    ASSERT_EQ(Fetch(session).requestOrigin, ConfigOrigin::Remote);
  }
  struct Case {
    const char* what;
    std::vector<std::string> options;
    const char* body = kConfig;
  };
  const Case cases[] = {
      {"500", {"--status", "500"}},
      {"garbage", {"--garbage"}},
      {"JSON that is not an object", {}, R"([{"TimerInter": 42}])"},
      {"enormous body", {"--huge"}},
      // The stalled server answers in full afterwards: only the time-out keeps the cache in charge.
      {"stalls past the time-out", {"--stall-ms", "3000"}},
      {"dies mid-answer", {"--die-mid-answer"}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the single warning expected below belongs to this server alone.
    log.Clear();
    test::ConfigServer bad(dir.path, c.body, c.options);
    // A new server knows no token: the client signs in again after the 401.
    ServiceSession session(Settings(bad.address()), dir.path, log);
    ConfigResponse r = Fetch(session);
    // The origin is the real proof. The bad servers are given bodies that say 42 as well, so the
    // value alone could not tell the cache from a live answer.
    EXPECT_EQ(r.requestOrigin, ConfigOrigin::Cached) << c.what;
    EXPECT_EQ(r.config["TimerInter"], 42) << c.what;
    EXPECT_EQ(Warnings(), 1u) << c.what;
  }
}

TEST_F(HttpConfigTest, NoServerNoCacheGivesTheDefaults) {
  ServiceSession session(Settings("http://127.0.0.1:" + std::to_string(test::ClosedPort(dir.path))), dir.path, log);
  std::string error;
  EXPECT_FALSE(session.SignInAnonymously(error));
  EXPECT_NE(error.find("sign-in failed"), std::string::npos);
  // The fetch is tried without a sign-in and must still return a response instead of failing.
  ConfigResponse r = RemoteConfigClient(session).FetchConfigs({}, {});
  EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
  // An empty object and not null, so every key simply reads as missing.
  EXPECT_TRUE(r.config.is_object() && r.config.empty());
}

TEST_F(HttpConfigTest, ADamagedCacheIsMovedAsideNotTrusted) {
  // This is valid JSON, but "config" holds a string where an object belongs: damage is judged by
  // shape as well as by syntax.
  std::ofstream(dir.path / RemoteConfigClient::kCacheFile) << R"({"config": "TimerInter=1; rm -rf /"})";
  ServiceSession session(Settings("http://127.0.0.1:" + std::to_string(test::ClosedPort(dir.path))), dir.path, log);
  ConfigResponse r = RemoteConfigClient(session).FetchConfigs({}, {});
  EXPECT_EQ(r.requestOrigin, ConfigOrigin::Default);
  EXPECT_FALSE(std::filesystem::exists(dir.path / RemoteConfigClient::kCacheFile));
  // The file is renamed and not deleted, so its content is kept while the next run no longer finds
  // it under the cache's name.
  EXPECT_TRUE(std::filesystem::exists(dir.path / (std::string(RemoteConfigClient::kCacheFile) + ".corrupt")));
  EXPECT_TRUE(log.Contains("damaged; moved aside"));
}

TEST_F(HttpConfigTest, AStoredTokenThatIsNotOneIsIgnored) {
  // The text contains a line break, and in HTTP a line break ends a header field, so it must not
  // pass as a token.
  std::ofstream(dir.path / ServiceSession::kTokenFile) << "abc\r\nX-Injected: 1";
  ServiceSession session(Settings("http://127.0.0.1:1"), dir.path, log);
  EXPECT_FALSE(session.IsSignedIn());
}

// The component end to end: the value in the server's file reaches the coordinator, applied on
// the main thread, and the watchdog switch is stored.
struct RemteconfgFetchTest : ::testing::Test, test::GameFixture {
  Log quiet;
  std::unique_ptr<ServiceSession> session;
  AdsManager* ads = nullptr;
  Remteconfg* config = nullptr;

  // The session has to be provided before Remteconfg is created, because creating the component
  // starts the fetch. The coordinator is created first so that it is there when the values are
  // applied.
  void Start(const std::string& address) {
    ServicesSettings s;
    s.configServer = address;
    s.requestTimeoutMs = s.connectTimeoutMs = 400;
    session = std::make_unique<ServiceSession>(s, dir.path, t.engine.log());
    t.engine.Provide<ServiceSession>(session.get());
    ads = world.CreateObject("AdsManager")->AddComponent<AdsManager>();
    ads->TimerInter = 3;  // a scene value under the bound: only an apply changes it
    config = world.CreateObject("Remteconfg")->AddComponent<Remteconfg>();
    // Ends with the first completed fetch, failed or not. 2000 rounds give at least 2 s of real
    // time, well over the 400 ms time-outs.
    for (int i = 0; i < 2000 && config->fetchesCompleted() == 0; ++i) {
      t.Frames(1);
      usleep(1000);
    }
    ASSERT_EQ(config->fetchesCompleted(), 1);
  }
  ~RemteconfgFetchTest() override {
    // Runs before the session member is destroyed, so the component never outlives the session it
    // was given.
    if (config) world.DestroyImmediate(config->gameObject());
  }
};

TEST_F(RemteconfgFetchTest, TheServersValuesReachTheCoordinator) {
  test::ConfigServer server(dir.path, kConfig);
  Start(server.address());
  EXPECT_TRUE(config->HasValidConfig());
  EXPECT_EQ(ads->TimerInter, 42);
  EXPECT_EQ(ads->nativeRefreshTime, 50);
  // The fallback of -1 tells a missing key from a stored 0.
  EXPECT_EQ(store->GetInt("internetCheckBool", -1), 1);
  EXPECT_TRUE(Logged("New settings loaded this session; update values accordingly."));
}

TEST_F(RemteconfgFetchTest, FailedSignInAppliesNothing) {
  Start("http://127.0.0.1:" + std::to_string(test::ClosedPort(dir.path)));
  EXPECT_FALSE(config->HasValidConfig());
  // Applying even an empty configuration would have turned 3 into 10, so an unchanged 3 shows that
  // no apply took place.
  EXPECT_EQ(ads->TimerInter, 3) << "the coordinator keeps its scene values";
  EXPECT_TRUE(Logged("Remote configuration not fetched: sign-in failed"));
}

}  // namespace
}  // namespace tv
