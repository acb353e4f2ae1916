// The menu's content files: read as written, and built-in values when one is missing or broken.
#include <gtest/gtest.h>

#include <fstream>

#include "content/MenuContent.h"
#include "platform/core/Log.h"
#include "platform/io/AssetFolder.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

TEST(MenuContentTest, ReadsTheShippedFiles) {
  Log log;
  log.SetEcho(false, false);
  AssetFolder assets{TV_TEST_ASSETS};
  content::MenuContent c = content::LoadMenuContent(&assets, log);
  EXPECT_EQ(c.stuntLevels.size(), 12u);
  EXPECT_EQ(c.parkingLevels.size(), 25u);
  EXPECT_EQ(c.days.size(), 7u);
  // A claimed day always pays: a special day credits nothing, yet the calendar offers it.
  for (size_t i = 0; i < c.days.size(); ++i) {
    EXPECT_NE(c.days[i].reward, 2) << "day " << i + 1 << " is a special day";
    EXPECT_GT(c.days[i].value, 0) << "day " << i + 1;
  }
  EXPECT_FALSE(c.avatars.empty());
  EXPECT_EQ(c.privacyPolicyUrl.rfind("https://", 0), 0u);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST(MenuContentTest, MissingOrBrokenFilesFallBackAndSayWhy) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "levels");
  std::filesystem::create_directories(dir.path / "menu");
  std::ofstream(dir.path / "levels/stunt_levels.json") << R"({"levels": [{"name": "Only One"}, 7, {"name": 3}]})";
  std::ofstream(dir.path / "menu/daily_rewards.json") << "{ not json";
  std::ofstream(dir.path / "menu/menu.json") << R"({"avatars": [], "settingsSliders": {"MusicVol": "loud"}})";
  Log log;
  log.SetEcho(false, false);
  AssetFolder assets{dir.path};
  content::MenuContent c = content::LoadMenuContent(&assets, log);
  ASSERT_EQ(c.stuntLevels.size(), 12u);
  EXPECT_EQ(c.stuntLevels[0], "Only One");
  EXPECT_EQ(c.stuntLevels[1], "Stunt 2");
  EXPECT_EQ(c.stuntLevels[11], "Stunt 12");
  EXPECT_EQ(c.parkingLevels.size(), 25u);  // no file at all
  EXPECT_EQ(c.days.size(), 7u);
  EXPECT_FALSE(c.avatars.empty());
  EXPECT_FLOAT_EQ(c.musicVol, 1);
  EXPECT_TRUE(log.Contains("parking_levels.json"));
  EXPECT_TRUE(log.Contains("daily_rewards.json is not a JSON object"));
  // No content folder at all still gives a whole menu.
  content::MenuContent none = content::LoadMenuContent(nullptr, log);
  EXPECT_EQ(none.stuntLevels.size(), 12u);
  EXPECT_EQ(none.days.size(), 7u);
}

}  // namespace
}  // namespace tv::test
