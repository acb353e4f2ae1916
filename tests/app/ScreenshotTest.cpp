// The executable's --screenshot path: with no display it renders offscreen and writes the last
// frame as a 1280x720 PNG that is not black. (What the boot scene shows is the boot scene's test.)
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "App.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

int RunGame(std::vector<std::string> args, std::string& errText) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  int rc = RunApp(int(argv.size()), argv.data(), out, err);
  errText = err.str();
  return rc;
}

TEST(AppScreenshotTest, HeadlessRunWritesTheLastFrameAsPng) {
  TempDir dir;
  std::string shot = (dir.path / "shot.png").string(), err;
  int rc = RunGame({"torqueville", "--headless", "--fast", "--data-dir", (dir.path / "data").string(), "--quit-after", "0.2",
                "--screenshot", shot},
               err);
  ASSERT_EQ(rc, 0) << err;
  int w, h, n;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(px) << "no PNG written; stderr: " << err;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  bool anyNonBlack = false;
  for (int i = 0; i < w * h; i += 53) anyNonBlack |= px[i * 3] + px[i * 3 + 1] + px[i * 3 + 2] > 30;
  stbi_image_free(px);
  EXPECT_TRUE(anyNonBlack) << "a black frame";
}

TEST(AppScreenshotTest, UnwritableScreenshotFailsTheRun) {
  TempDir dir;
  std::string err;
  int rc = RunGame({"torqueville", "--headless", "--fast", "--data-dir", (dir.path / "data").string(), "--quit-after", "0.05",
                "--screenshot", (dir.path / "no-such-folder" / "shot.png").string()},
               err);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(err.find("cannot write the screenshot"), std::string::npos) << err;
}

}  // namespace
}  // namespace tv::test
