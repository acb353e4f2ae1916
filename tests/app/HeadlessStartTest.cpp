// What a headless start maps: none of the window's libraries (SDL, the GL loader, the window
// module), no HTTP library and no OpenAL (the boot plays nothing) before its first frame; a screenshot run, in the same process
// afterwards, loads the window module (so the check below sees what it looks for).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "App.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

int RunGame(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  int rc = RunApp(int(argv.size()), argv.data(), out, err);
  EXPECT_EQ(rc, 0) << err.str();
  return rc;
}

bool Mapped(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(name) != std::string::npos) return true;
  return false;
}

TEST(HeadlessStartTest, FirstFrameMapsNoWindowNetworkOrSoundLibraryAndAScreenshotLoadsTheModule) {
  TempDir dir;
  std::string data = (dir.path / "data").string();
  RunGame({"torqueville", "--headless", "--fast", "--quit-after", "0", "--data-dir", data});
  for (const char* lib : {"libtorqueville-window", "libSDL2", "libepoxy", "libcurl", "libopenal"}) EXPECT_FALSE(Mapped(lib)) << lib;

  RunGame({"torqueville", "--headless", "--fast", "--quit-after", "0", "--data-dir", data, "--screenshot",
           (dir.path / "shot.png").string()});
  EXPECT_TRUE(Mapped("libtorqueville-window"));
  EXPECT_TRUE(Mapped("libSDL2"));
}

}  // namespace
}  // namespace tv::test
