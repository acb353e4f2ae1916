#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Mixing straight into a buffer through the silent device: the same inputs give the same samples.
struct AudioFixture : ::testing::Test {
  TestEngine t;
  AudioSystem audio{t.engine, std::make_unique<NullAudioDevice>(48000)};
  std::vector<float> out;
  AudioFixture() { t.engine.Provide<AudioSystem>(&audio); }

  // A clip of constant level, so a mixed sample shows the gain directly.
  static std::shared_ptr<AudioClip> Level(float v, int frames = 48000) {
    return AudioClip::FromSamples("level", 48000, 1, std::vector<float>(frames, v));
  }
  AudioSource* Source(std::shared_ptr<AudioClip> clip, AudioGroup group = AudioGroup::Effects) {
    auto* s = t.world.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->output = group;
    return s;
  }
  void Mix(int frames = 64) {
    out.assign(frames * 2, 0);
    audio.Mix(out.data(), frames);
  }
};

TEST_F(AudioFixture, ExposedVolumesScaleTheirGroupAndMasterScalesAll) {
  AudioSource* sfx = Source(Level(0.5f));
  sfx->Play();
  struct Case {
    const char* parameter;
    float sliderValue;  // what a volume slider sets: 20·log10(value) dB
    float expected;
  } cases[] = {{"SfxVol", 1, 0.5f}, {"SfxVol", 0.5f, 0.25f}, {"GeneralVol", 0.5f, 0.125f},
               {"MusicVol", 0.01f, 0.125f},  // another group: no change
               {"SfxVol", 0, 0}};            // minus infinity: silent
  for (auto c : cases) {
    SCOPED_TRACE(c.parameter);
    ASSERT_TRUE(audio.mixer().SetFloat(c.parameter, 20 * std::log10(c.sliderValue)));
    Mix();
    EXPECT_NEAR(out[10], c.expected, 1e-5f);
    EXPECT_NEAR(out[11], c.expected, 1e-5f);
  }
  float db = 0;
  ASSERT_TRUE(audio.mixer().GetFloat("GeneralVol", db));
  EXPECT_NEAR(db, -6.0206f, 1e-4f);
  EXPECT_FALSE(audio.mixer().SetFloat("NoSuchVol", 0));
  EXPECT_FALSE(audio.mixer().SetFloat("MusicVol", NAN));
}

TEST_F(AudioFixture, SourcesSumAndClipToFullScale) {
  AudioSource* engineSound = Source(Level(0.4f), AudioGroup::Engine);
  AudioSource* music = Source(Level(0.3f), AudioGroup::Music);
  music->volume = 0.5f;
  engineSound->Play();
  music->Play();
  Mix();
  EXPECT_NEAR(out[0], 0.55f, 1e-5f);
  Source(Level(0.9f))->Play();
  Mix();
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST_F(AudioFixture, GlobalPauseHoldsSourcesThatDoNotIgnoreIt) {
  AudioSource* world = Source(Level(0.5f, 100));
  AudioSource* menu = Source(Level(0.25f, 100));
  menu->ignoreListenerPause = true;
  world->Play();
  menu->Play();
  audio.SetPaused(true);
  Mix(80);
  EXPECT_NEAR(out[0], 0.25f, 1e-6f) << "only the menu sound plays";
  audio.SetPaused(false);
  Mix(80);
  EXPECT_NEAR(out[0], 0.75f, 1e-6f) << "both, for the menu sound's last 20 frames";
  EXPECT_NEAR(out[2 * 50], 0.5f, 1e-6f) << "the paused source resumes where it stood, 100 frames still to go";
  EXPECT_NEAR(out[2 * 79], 0.5f, 1e-6f);
  EXPECT_FALSE(menu->isPlaying()) << "100 frames: the menu sound ended during the second mix";
  EXPECT_TRUE(world->isPlaying());
}

TEST_F(AudioFixture, PositionFadesWithDistanceAndPansToTheSide) {
  GameObject* ear = t.world.CreateObject("Camera");
  ear->AddComponent<AudioListener>();
  AudioSource* s = Source(Level(0.5f));
  s->spatialBlend = 1;
  s->minDistance = 2;
  s->maxDistance = 20;
  s->Play();
  struct Case {
    glm::vec3 at;
    float gain;
  } cases[] = {{{0, 0, 1}, 1}, {{0, 0, 4}, 0.5f}, {{0, 0, 10}, 0.2f}, {{0, 0, 100}, 0.1f}};
  for (auto c : cases) {
    s->transform()->SetLocalPosition(c.at);
    Mix();
    EXPECT_NEAR(out[0], 0.5f * c.gain, 1e-5f) << "ahead at " << c.at.z;
    EXPECT_NEAR(out[1], out[0], 1e-5f) << "straight ahead: centred";
  }
  s->transform()->SetLocalPosition({4, 0, 0});  // to the listener's right
  Mix();
  EXPECT_NEAR(out[0], 0, 1e-5f);
  EXPECT_NEAR(out[1], 0.5f * 0.5f * std::sqrt(2.0f), 1e-5f);
  ear->transform()->SetLocalEulerAngles({0, 180, 0});  // turned round: now on the left
  Mix();
  EXPECT_GT(out[0], 0.3f);
  EXPECT_NEAR(out[1], 0, 1e-5f);
}

TEST_F(AudioFixture, LoopPitchAndStop) {
  AudioSource* once = Source(Level(0.5f, 100));
  once->Play();
  Mix(150);
  EXPECT_NEAR(out[2 * 99], 0.5f, 1e-6f);
  EXPECT_EQ(out[2 * 100], 0);
  EXPECT_FALSE(once->isPlaying());

  AudioSource* looped = Source(Level(0.5f, 100));
  looped->loop = true;
  looped->Play();
  Mix(250);
  EXPECT_NEAR(out[2 * 249], 0.5f, 1e-6f);
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
  Mix(10);
  EXPECT_EQ(out[0], 0);

  AudioSource* fast = Source(Level(0.5f, 100));
  fast->pitch = 2;
  fast->Play();
  Mix(60);
  EXPECT_NEAR(out[2 * 49], 0.5f, 1e-6f);
  EXPECT_EQ(out[2 * 50], 0) << "twice the pitch ends in half the time";

  AudioSource* shots = Source(nullptr);
  shots->PlayOneShot(Level(0.2f, 10));
  shots->PlayOneShot(Level(0.2f, 10), 0.5f);
  Mix(20);
  EXPECT_NEAR(out[0], 0.3f, 1e-6f);
  EXPECT_EQ(out[2 * 10], 0);
}

TEST_F(AudioFixture, InactiveObjectsStopAndPlayOnAwakeStartsOnShow) {
  GameObject* o = t.world.CreateObject("Radio");
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = Level(0.5f);
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  o->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  Mix();
  EXPECT_EQ(out[0], 0);
}

TEST(AudioClipTest, WavFilesLoadAndBadOnesAreRefused) {
  TempDir dir;
  Log log;
  log.SetEcho(false, false);
  // A 16-bit stereo WAV of three frames.
  const int16_t frames[] = {16384, -16384, 32767, 0, -32768, 8192};
  auto write = [&](const std::string& name, const std::string& header, const void* data, uint32_t size) {
    std::ofstream f(dir.path / name, std::ios::binary);
    f << header;
    f.write(static_cast<const char*>(data), size);
  };
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string fmt = "fmt " + le32(16) + le16(1) + le16(2) + le32(22050) + le32(22050 * 4) + le16(4) + le16(16);
  std::string riff = "RIFF" + le32(4 + 8 + 16 + 8 + sizeof frames) + "WAVE" + fmt + "data" + le32(sizeof frames);
  write("ok.wav", riff, frames, sizeof frames);
  auto clip = AudioClip::LoadWav(dir.path / "ok.wav", log);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 22050);
  ASSERT_EQ(clip->frames(), 3);
  EXPECT_FLOAT_EQ(clip->samples[0], 0.5f);
  EXPECT_FLOAT_EQ(clip->samples[4], -1.0f);

  write("cut.wav", riff, frames, 5);  // cut short mid-sample: keeps the whole frame it has
  auto cut = AudioClip::LoadWav(dir.path / "cut.wav", log);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frames(), 1);
  write("junk.wav", "not a wav at all", "", 0);
  EXPECT_FALSE(AudioClip::LoadWav(dir.path / "junk.wav", log));
  EXPECT_FALSE(AudioClip::LoadWav(dir.path / "missing.wav", log));
  EXPECT_EQ(log.Count("Audio:"), 2u);
}

TEST(AudioClipTest, TonesHaveTheirPitchAndLength) {
  auto tone = AudioClip::Tone("beep", 440, 0.5f, AudioClip::Wave::Sine, 0.5f, 44100);
  EXPECT_EQ(tone->frames(), 22050);
  int crossings = 0;
  float peak = 0;
  for (int i = 1; i < tone->frames(); ++i) {
    if ((tone->samples[i - 1] < 0) != (tone->samples[i] < 0)) ++crossings;
    peak = std::max(peak, std::abs(tone->samples[i]));
  }
  EXPECT_NEAR(crossings, 440, 3);  // two a cycle, 220 cycles
  EXPECT_NEAR(peak, 0.5f, 1e-3f);
  EXPECT_NEAR(tone->samples[0], 0, 1e-6f) << "fades in";
}

TEST(AudioSystemTest, NoSoundCardFallsBackToSilenceAndSaysSoOnce) {
  TestEngine t;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");  // as on a machine with no sound device
  auto audio = AudioSystem::Open(t.engine);
  ASSERT_TRUE(audio);
  EXPECT_STREQ(audio->device().name(), "silent");
  EXPECT_EQ(t.engine.log().Count("Audio: no sound device"), 1u);
  t.engine.AddSystem(audio.get());
  t.Frames(3);
  EXPECT_EQ(t.engine.log().Count("Audio: no sound device"), 1u);
  t.engine.RemoveSystem(audio.get());
}

}  // namespace
}  // namespace tv::test
