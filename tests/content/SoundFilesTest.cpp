// The WAVs under assets/sounds as the generator writes them: every one reads, is heard without
// clipping, and the driving scenes' clips have the rate and length they were made with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "platform/audio/AudioClip.h"

namespace tv::test {
namespace {

namespace fs = std::filesystem;

float Peak(const AudioClip& c) {
  float p = 0;
  for (float s : c.samples) p = std::max(p, std::fabs(s));
  return p;
}

TEST(SoundFiles, EveryFileReadsAndIsHeardWithoutClipping) {
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(fs::path(TV_ASSETS_DIR) / "sounds")) {
    if (e.path().extension() != ".wav") continue;
    SCOPED_TRACE(e.path().filename().string());
    names.insert(e.path().stem().string());
    std::string why;
    auto clip = AudioClip::ReadWav(e.path(), why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_TRUE(clip->sampleRate == 22050 || clip->sampleRate == 44100) << clip->sampleRate;
    EXPECT_GT(clip->length(), 0.03f);
    EXPECT_GT(Peak(*clip), 0.1f) << "too quiet to hear over the engine";
    EXPECT_LT(Peak(*clip), 0.99f) << "clipped";
  }
  EXPECT_GE(names.size(), 33u);
}

TEST(SoundFiles, TheDrivingScenesClipsKeepTheirRateAndLength) {
  struct Case {
    const char* name;
    float seconds;
  };
  const Case cases[] = {
      {"city_music", 8},          {"city_flash", 0.35f},       {"city_speedcam_success", 0.9f},
      {"city_speedcam_success_music", 4}, {"city_man_1", 0.45f}, {"city_woman_2", 0.45f},
      {"city_knock", 0.5f},       {"city_barrier", 1.2f},      {"city_siren", 2},
      {"stunt_checkpoint", 0.25f}, {"stunt_engine_start", 0.8f}, {"stunt_music", 4},
      {"stunt_finish_horn", 0.6f}, {"stunt_finish_music", 2},  {"stunt_failed", 1},
      {"parking_music", 4},       {"parking_bay_tune", 0.5f},  {"parking_finish", 0.72f},
      {"parking_sensor_beep", 0.07f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    auto clip = AudioClip::ReadWav(fs::path(TV_ASSETS_DIR) / "sounds" / (std::string(c.name) + ".wav"), why);
    ASSERT_TRUE(clip) << why;
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_NEAR(clip->length(), c.seconds, 1e-3f);  // each note or part cut to whole frames
  }
}

// A looped clip must not click where it joins: it ends where it starts, near silence or on the
// same slope.
TEST(SoundFiles, LoopedClipsJoinWithoutAJump) {
  for (const char* name : {"city_music", "city_speedcam_success_music", "city_siren", "stunt_music", "parking_music",
                           "parking_bay_tune", "engine_tone"}) {
    SCOPED_TRACE(name);
    std::string why;
    auto clip = AudioClip::ReadWav(fs::path(TV_ASSETS_DIR) / "sounds" / (std::string(name) + ".wav"), why);
    ASSERT_TRUE(clip && clip->frames() > 2) << why;
    const auto& s = clip->samples;
    float join = std::fabs(s.front() - s.back());
    float step = 0;  // the largest step between neighbours inside the clip
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(join, step + 1e-4f);
  }
}

}  // namespace
}  // namespace tv::test
