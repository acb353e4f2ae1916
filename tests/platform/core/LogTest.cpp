#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"

namespace tv {
namespace {

// A session of many hours writes far more than the log keeps: what it holds stays under its
// bound, the newest lines survive and the oldest go.
TEST(LogTest, LongSessionStaysBoundedAndKeepsTheNewestLines) {
  Log log;
  log.SetEcho(false, false);
  size_t written = 0;
  int i = 0;
  for (; written < 20 * Log::kMaxBytes; ++i) {
    std::string line = "line " + std::to_string(i) + " " + std::string(size_t(i % 300), 'x');
    written += line.size();
    log.Info(line);
    ASSERT_LE(log.HeldBytes(), Log::kMaxBytes) << "after line " << i;
  }
  EXPECT_GE(log.HeldBytes(), Log::kMaxBytes / 4);  // the bound drops half, not everything
  auto lines = log.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text.rfind("line " + std::to_string(i - 1) + " ", 0), 0u);
  EXPECT_FALSE(log.Contains("line 0 "));
  EXPECT_EQ(log.Count("line "), lines.size());

  log.Clear();
  EXPECT_EQ(log.HeldBytes(), 0u);
  log.Warning("after clear");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_GT(log.HeldBytes(), 0u);
}

}  // namespace
}  // namespace tv
