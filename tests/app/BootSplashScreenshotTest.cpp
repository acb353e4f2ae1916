// The real boot splash as the game shows it at 1280x720, three seconds in (the bar a quarter
// full), against a checked-in picture. --fast makes the moment exact. Set TV_UPDATE_REFERENCES=1
// to rewrite the reference after an intended change of look.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "App.h"
#include "platform/render/ImageCompare.h"
#include "support/TempDir.h"

namespace tv::test {
namespace {

const std::filesystem::path kReference = std::filesystem::path(TV_APP_REFERENCE_DIR) / "boot_splash.png";

FrameImage LoadPng(const std::string& path) {
  FrameImage img;
  int n;
  unsigned char* px = stbi_load(path.c_str(), &img.width, &img.height, &n, 3);
  if (!px) return {};
  img.rgb.assign(px, px + size_t(img.width) * img.height * 3);
  stbi_image_free(px);
  return img;
}

// Run on desktop GL and with --gles: both must give the same picture.
struct BootSplashScreenshotTest : ::testing::TestWithParam<bool> {};

TEST_P(BootSplashScreenshotTest, MatchesTheReferenceThreeSecondsIn) {
  TempDir dir;
  std::string shot = (dir.path / "splash.png").string();
  std::vector<std::string> args = {"torqueville", "--headless", "--fast", "--data-dir", (dir.path / "data").string(),
                                   "--quit-after", "3", "--screenshot", shot};
  if (GetParam()) args.push_back("--gles");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  ASSERT_EQ(RunApp(int(argv.size()), argv.data(), out, err), 0) << err.str();
  FrameImage img = LoadPng(shot);
  ASSERT_FALSE(img.empty()) << "no screenshot; stderr: " << err.str();
  // A missing splash picture would still draw the title and bar over a plain panel: catch it here.
  EXPECT_EQ(err.str().find("splash_bg"), std::string::npos) << err.str();

  // A failed ES context falls back to headless and writes no picture: caught above.
  if (UpdatingReferences()) {
    std::filesystem::copy_file(shot, kReference, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "wrote " << kReference;
  }
  ImageDiff d = Compare(img, kReference);
  ASSERT_TRUE(d.comparable) << "no 1280x720 reference at " << kReference << " (TV_UPDATE_REFERENCES=1 writes it)";
  EXPECT_LT(d.meanAbs, 1.5);
  EXPECT_LT(d.visibleShare, 0.01);
  if (::testing::Test::HasFailure())
    std::filesystem::copy_file(shot, std::filesystem::temp_directory_path() / "boot_splash_actual.png",
                               std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Api, BootSplashScreenshotTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "gles" : "gl"); });

}  // namespace
}  // namespace tv::test
