// The script driver's ad commands reach the ads SDK through the hook the app registers.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/script/AdScriptHook.h"
#include "platform/script/ScriptDriver.h"
#include "support/TestEngine.h"

namespace tv {
namespace {

// Runs short ad scripts through a ScriptDriver and compares what reaches a recording hook, or the
// error text, with what each script should cause. Every test gets its own engine, driver and
// streams from the fixture. A test that wants its commands to succeed hands the hook to the engine
// with Provide before running the script; the second test leaves that out to reach the run-time
// failure.
struct RecordingHook final : AdScriptHook {
  std::map<std::string, bool> fill;
  std::map<std::string, double> latency;
  std::vector<std::string> finished;
  bool SetFill(std::string_view f, bool on) override { fill[std::string(f)] = on; return true; }
  bool SetLatency(std::string_view f, double s) override { latency[std::string(f)] = s; return true; }
  void WatchShownAd() override { finished.push_back("watched"); }
  void CloseShownAd() override { finished.push_back("closed"); }
};

struct AdCommandsTest : ::testing::Test {
  test::TestEngine t;
  std::ostringstream out, err;
  ScriptDriver driver{t.engine, [this] { t.engine.StepFrame(1); }, out, err};
  // Folds two stages into one number: -1 means Load refused the script and nothing ran, while any
  // other value is the result of Run.
  int Run(std::string_view script) { return driver.Load(script, "s.txt") ? driver.Run() : -1; }
};

TEST_F(AdCommandsTest, CommandsReachTheHook) {
  RecordingHook hook;
  t.engine.Provide<AdScriptHook>(&hook);
  EXPECT_EQ(Run("ad-fill native-interstitial off\nad-fill rewarded on\nad-latency banner 2.5\nad-watch\nad-close\n"), 0) << err.str();
  EXPECT_EQ(hook.fill, (std::map<std::string, bool>{{"native-interstitial", false}, {"rewarded", true}}));
  EXPECT_EQ(hook.latency, (std::map<std::string, double>{{"banner", 2.5}}));
  EXPECT_EQ(hook.finished, (std::vector<std::string>{"watched", "closed"}));
}

TEST_F(AdCommandsTest, BadLinesAndAMissingSdk) {
  const std::pair<const char*, const char*> bad[] = {
      {"ad-fill video on\n", "s.txt:1: malformed line, expected 'ad-fill FORMAT on|off'"},
      {"ad-fill banner maybe\n", "s.txt:1: malformed line, expected 'ad-fill FORMAT on|off'"},
      {"ad-latency mrec -1\n", "s.txt:1: malformed line, expected 'ad-latency FORMAT SECONDS'"},
      {"ad-watch now\n", "s.txt:1: malformed line, expected 'ad-watch'"},
  };
  for (auto& [script, message] : bad) {
    // The stream gathers text across runs, so without this the exact comparison would also see the
    // previous case's message.
    err.str("");
    EXPECT_EQ(Run(script), -1) << script;
    EXPECT_EQ(err.str(), std::string(message) + "\n");
  }
  err.str("");
  // The line is well formed, so it loads and fails only while running, hence 1 and not -1.
  EXPECT_EQ(Run("ad-close\n"), 1);
  EXPECT_EQ(err.str(), "s.txt:1: expected the ads SDK, found none\n");
}

}  // namespace
}  // namespace tv
