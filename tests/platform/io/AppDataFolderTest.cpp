/*
 * Checks how the app data folder is chosen and then created. ResolveAppDataFolderPath turns an
 * optional flag and an environment lookup into a path or an error, and ResolveAppDataFolder also
 * makes the folder on disk. FakeEnv replaces the process environment, so results don't depend on
 * the machine's own variables. Tests that create something work inside a TempFolder.
 */
#include "platform/io/AppDataFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace tv {
namespace {

namespace fs = std::filesystem;

// The returned lookup owns a copy of the map, so it may outlive the argument. A missing name gives
// nullopt while a name set to nothing gives an empty string, and the cases below need both.
EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

// The flag comes first, then XDG_DATA_HOME, then HOME. An empty value counts as unset at each
// stage, and a relative XDG path is passed over. The app's own subfolder is added to the
// environment paths but not to the flag, which names the folder itself.
TEST(AppDataFolder, ResolutionOrder) {
  struct Case {
    const char* name;
    std::optional<std::string> flag;
    std::map<std::string, std::string> env;
    std::string expected;  // empty: must fail
  };
  const Case cases[] = {
      {"flag wins", "/d/flag", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/d/flag"},
      {"flag trailing slash", "/d/flag//", {{"HOME", "/h"}}, "/d/flag"},
      {"empty flag is none", "", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/torqueville"},
      {"XDG", std::nullopt, {{"XDG_DATA_HOME", "/x/data/"}, {"HOME", "/h"}}, "/x/data/torqueville"},
      {"empty XDG", std::nullopt, {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/torqueville"},
      {"relative XDG ignored", std::nullopt, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}}, "/h/.local/share/torqueville"},
      {"HOME only", std::nullopt, {{"HOME", "/home/p/"}}, "/home/p/.local/share/torqueville"},
      {"HOME is root", std::nullopt, {{"HOME", "/"}}, "/.local/share/torqueville"},
      {"nothing", std::nullopt, {}, ""},
      {"empty HOME", std::nullopt, {{"HOME", ""}, {"XDG_DATA_HOME", "rel"}}, ""},
  };
  for (const auto& c : cases) {
    auto path = ResolveAppDataFolderPath(c.flag, FakeEnv(c.env));
    if (c.expected.empty()) {
      EXPECT_FALSE(path.Ok()) << c.name;
      // HOME is the last resort, so the error has to name it.
      EXPECT_NE(path.Error().find("HOME"), std::string::npos) << c.name;
    } else {
      ASSERT_TRUE(path.Ok()) << c.name << ": " << path.Error();
      EXPECT_EQ(path.Value().string(), c.expected) << c.name;
    }
  }
}

TEST(AppDataFolder, RelativeFlagIsTakenFromTheWorkingFolder) {
  auto path = ResolveAppDataFolderPath(std::string("saves/run1"), FakeEnv({}));
  ASSERT_TRUE(path.Ok());
  EXPECT_EQ(path.Value(), fs::current_path() / "saves" / "run1");
}

TEST(AppDataFolder, CreatesTheFolderWithItsParents) {
  test::TempFolder dir;
  // Neither a nor b exists yet, so three levels have to be created.
  auto env = FakeEnv({{"XDG_DATA_HOME", (dir / "a/b").string()}});
  auto folder = ResolveAppDataFolder(std::nullopt, env);
  ASSERT_TRUE(folder.Ok()) << folder.Error();
  EXPECT_EQ(folder.Value(), dir / "a/b/torqueville");
  EXPECT_TRUE(fs::is_directory(folder.Value()));
  EXPECT_TRUE(ResolveAppDataFolder(std::nullopt, env).Ok());  // already there
}

TEST(AppDataFolder, ReportsAFolderThatCannotBeMade) {
  test::TempFolder dir;
  test::WriteWhole(dir / "file", "x");
  // A regular file in the way, as a parent and as the folder itself.
  for (const std::string& flag : {(dir / "file" / "data").string(), (dir / "file").string()}) {
    auto folder = ResolveAppDataFolder(flag, FakeEnv({}));
    ASSERT_FALSE(folder.Ok()) << flag;
    // The message must say both what was being made and where.
    EXPECT_NE(folder.Error().find("app data folder"), std::string::npos) << folder.Error();
    EXPECT_NE(folder.Error().find(dir.Path().string()), std::string::npos) << folder.Error();
  }
  // A failed attempt must not replace or empty the file in the way.
  EXPECT_EQ(test::ReadWhole(dir / "file"), "x");
}

}  // namespace
}  // namespace tv
