/*
 * Checks the audio system by mixing into memory and comparing single samples with values worked
 * out by hand. The fixture's tests create a source on a clip of known content, change a setting,
 * mix a number of frames and read the result from the shared buffer. That buffer is interleaved
 * stereo: frame f has its left sample at out[2 * f] and its right one at out[2 * f + 1]. Time
 * passes for the sounds only as frames are mixed, so the length of each mix matters to the checks
 * after it. The remaining tests cover WAV loading, generated tones and the fallback when no sound
 * device opens.
 */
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

// OpenAL's loopback device, rendered into a buffer when the test asks: the same inputs give the
// same samples.
struct AudioFixture : ::testing::Test {
  TestEngine t;
  // Must stay declared after t, whose engine it is built on. The device runs at 48000 like the
  // test clips, so at normal pitch one clip frame gives one mixed frame.
  AudioSystem audio{t.engine, std::make_unique<LoopbackAudioDevice>(48000)};
  std::vector<float> out;
  // Registered before a test creates any source, so that sources can find the system through the
  // engine.
  AudioFixture() { t.engine.Provide<AudioSystem>(&audio); }

  // A clip of constant level, so a mixed sample shows the gain directly.
  static std::shared_ptr<AudioClip> Level(float v, int frames = 48000) {
    // One channel; the default length is one second, far more than the volume and distance tests
    // mix, so the clip cannot run out under them.
    return AudioClip::FromSamples("level", 48000, 1, std::vector<float>(frames, v));
  }
  // Only sets the source up. Tests adjust its fields first and call Play themselves.
  AudioSource* Source(std::shared_ptr<AudioClip> clip, AudioGroup group = AudioGroup::Effects) {
    auto* s = t.world.CreateObject("Speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->output = group;
    return s;
  }
  void Mix(int frames = 64) {
    // Two samples a frame. Assigning also resizes, so out holds this mix and nothing of an earlier
    // one.
    out.assign(frames * 2, 0);
    audio.Mix(out.data(), frames);
  }
  // A change to a playing voice glides over the next stretch mixed (no zipper noise): mix one
  // stretch to let it land, then the one to look at.
  void MixSettled(int frames = 64) {
    Mix(256);
    Mix(frames);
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
  // Settings add up from case to case: with SfxVol still at 0.5, GeneralVol at 0.5 gives 0.5 * 0.5
  // * 0.5 = 0.125.
  for (auto c : cases) {
    SCOPED_TRACE(c.parameter);
    // A slider value of 0 makes log10 return minus infinity, which SetFloat has to accept as
    // silence, while NAN is refused further down.
    ASSERT_TRUE(audio.mixer().SetFloat(c.parameter, 20 * std::log10(c.sliderValue)));
    MixSettled();
    // Samples 10 and 11 are the left and right of frame 5.
    EXPECT_NEAR(out[10], c.expected, 1e-5f);
    EXPECT_NEAR(out[11], c.expected, 1e-5f);
  }
  float db = 0;
  ASSERT_TRUE(audio.mixer().GetFloat("GeneralVol", db));
  // GeneralVol still stands at the 0.5 set in the third case: 20 * log10(0.5) = -6.0206 dB.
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
  // 0.4 from the engine plus 0.3 * 0.5 from the music.
  EXPECT_NEAR(out[0], 0.55f, 1e-5f);
  // The sum would now be 1.45, so the output has to stop at 1.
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
  // Paused after both were started, so the world sound is held at its first frame and not stopped.
  audio.SetPaused(true);
  Mix(80);
  EXPECT_NEAR(out[0], 0.25f, 1e-6f) << "only the menu sound plays";
  audio.SetPaused(false);
  Mix(80);
  // The menu sound used 80 of its 100 frames in the first mix, so the two overlap only in frames 0
  // to 19 here.
  EXPECT_NEAR(out[0], 0.75f, 1e-6f) << "both, for the menu sound's last 20 frames";
  EXPECT_NEAR(out[2 * 50], 0.5f, 1e-6f) << "the paused source resumes where it stood, 100 frames still to go";
  EXPECT_NEAR(out[2 * 79], 0.5f, 1e-6f);
  EXPECT_FALSE(menu->isPlaying()) << "100 frames: the menu sound ended during the second mix";
  // It has played 80 of its 100 frames.
  EXPECT_TRUE(world->isPlaying());
}

TEST_F(AudioFixture, PositionFadesWithDistanceAndPansToTheSide) {
  GameObject* ear = t.world.CreateObject("Camera");
  ear->AddComponent<AudioListener>();
  AudioSource* s = Source(Level(0.5f));
  // Fully positional; the test sets this because distance and direction are what it measures.
  s->spatialBlend = 1;
  s->minDistance = 2;
  s->maxDistance = 20;
  s->transform()->SetLocalPosition({0, 0, 1});
  s->Play();
  Mix();
  // Later levels are compared with this one, so the test does not depend on how much a centred
  // sound loses to panning.
  const float centre = out[0];  // inside the near distance, straight ahead
  EXPECT_GT(centre, 0.1f);
  EXPECT_NEAR(out[1], centre, 1e-5f);
  // Inverse distance from 2 m, no further fading past 20 m; moved while it plays.
  struct Case {
    glm::vec3 at;
    float gain;
  } cases[] = {{{0, 0, 1}, 1}, {{0, 0, 4}, 0.5f}, {{0, 0, 10}, 0.2f}, {{0, 0, 100}, 0.1f}};
  // The gain is minDistance over the distance, with the distance held between 2 and 20: 2 / 4 =
  // 0.5, 2 / 10 = 0.2, and at 100 m still 2 / 20 = 0.1.
  for (auto c : cases) {
    s->transform()->SetLocalPosition(c.at);
    MixSettled();
    EXPECT_NEAR(out[0], centre * c.gain, 1e-4f) << "at z " << c.at.z;
    EXPECT_NEAR(out[1], out[0], 1e-4f) << "straight ahead: centred";
  }
  s->transform()->SetLocalPosition({4, 0, 0});  // to the listener's right
  MixSettled();
  EXPECT_NEAR(out[0], 0, 1e-4f);
  // At 4 m the distance gain is 0.5, so centre * 0.5 is what each ear would get from straight
  // ahead.
  EXPECT_GT(out[1], centre * 0.5f) << "louder in the ear it faces than it would be ahead";
  ear->transform()->SetLocalEulerAngles({0, 180, 0});  // turned round: now on the left
  MixSettled();
  EXPECT_GT(out[0], centre * 0.5f);
  EXPECT_NEAR(out[1], 0, 1e-4f);
  // The listener still faces -Z after the turn, so from z 2 it looks at the source at z 0.
  ear->transform()->SetLocalPosition({4, 0, 2});  // walked round it: 2 m ahead again, full level
  MixSettled();
  EXPECT_NEAR(out[0], centre, 1e-4f);
  EXPECT_NEAR(out[1], centre, 1e-4f);
}

TEST_F(AudioFixture, LoopPitchAndStop) {
  AudioSource* once = Source(Level(0.5f, 100));
  once->Play();
  // Longer than the clip, so the buffer holds both its last frame, 99, and the silence from frame
  // 100 on.
  Mix(150);
  EXPECT_NEAR(out[2 * 99], 0.5f, 1e-6f);
  EXPECT_EQ(out[2 * 100], 0);
  EXPECT_FALSE(once->isPlaying());

  AudioSource* looped = Source(Level(0.5f, 100));
  looped->loop = true;
  looped->Play();
  // Two and a half rounds of the clip; frame 249 lies in the third.
  Mix(250);
  EXPECT_NEAR(out[2 * 249], 0.5f, 1e-6f);
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
  Mix(10);
  EXPECT_EQ(out[0], 0);

  AudioSource* fast = Source(Level(0.5f, 100));
  // Two clip frames are used up for each mixed frame, so 100 of them last 50.
  fast->pitch = 2;
  fast->Play();
  Mix(60);
  EXPECT_NEAR(out[2 * 49], 0.5f, 1e-6f);
  EXPECT_EQ(out[2 * 50], 0) << "twice the pitch ends in half the time";

  // No clip of its own: PlayOneShot brings one with each call. The two shots overlap and add up to
  // 0.2 + 0.2 * 0.5 = 0.3.
  AudioSource* shots = Source(nullptr);
  shots->PlayOneShot(Level(0.2f, 10));
  shots->PlayOneShot(Level(0.2f, 10), 0.5f);
  Mix(20);
  EXPECT_NEAR(out[0], 0.3f, 1e-6f);
  EXPECT_EQ(out[2 * 10], 0);
}

TEST_F(AudioFixture, InactiveObjectsStopAndPlayOnAwakeStartsOnShow) {
  GameObject* o = t.world.CreateObject("Radio");
  // Switched off before the source is added, so that the first moment it can start by itself is
  // the SetActive(true) below.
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
  // Header and data are passed separately, so a header can promise more data than the file holds.
  auto write = [&](const std::string& name, const std::string& header, const void* data, uint32_t size) {
    std::ofstream f(dir.path / name, std::ios::binary);
    f << header;
    f.write(static_cast<const char*>(data), size);
  };
  // WAV numbers are stored lowest byte first. Building them byte by byte gives that order on any
  // machine, and std::string keeps the zero bytes.
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The fields in order: chunk size 16, format 1 (PCM), 2 channels, sample rate, bytes per second,
  // 4 bytes a frame, 16 bits a sample.
  std::string fmt = "fmt " + le32(16) + le16(1) + le16(2) + le32(22050) + le32(22050 * 4) + le16(4) + le16(16);
  // The RIFF size counts everything after itself: 4 for "WAVE", 8 + 16 for the format chunk and 8
  // + 12 for the data, 48 in all.
  std::string riff = "RIFF" + le32(4 + 8 + 16 + 8 + sizeof frames) + "WAVE" + fmt + "data" + le32(sizeof frames);
  write("ok.wav", riff, frames, sizeof frames);
  auto clip = AudioClip::LoadWav(dir.path / "ok.wav", log);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 22050);
  ASSERT_EQ(clip->frames(), 3);
  EXPECT_FLOAT_EQ(clip->samples[0], 0.5f);
  EXPECT_FLOAT_EQ(clip->samples[4], -1.0f);

  // The header still promises 12 bytes. Of the 5 present, 4 make one stereo frame and the last one
  // is dropped.
  write("cut.wav", riff, frames, 5);  // cut short mid-sample: keeps the whole frame it has
  auto cut = AudioClip::LoadWav(dir.path / "cut.wav", log);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->frames(), 1);
  write("junk.wav", "not a wav at all", "", 0);
  EXPECT_FALSE(AudioClip::LoadWav(dir.path / "junk.wav", log));
  EXPECT_FALSE(AudioClip::LoadWav(dir.path / "missing.wav", log));
  // One line each for the junk and the missing file; the cut file loads without adding one.
  EXPECT_EQ(log.Count("Audio:"), 2u);
}

TEST(AudioClipTest, TonesHaveTheirPitchAndLength) {
  auto tone = AudioClip::Tone("beep", 440, 0.5f, AudioClip::Wave::Sine, 0.5f, 44100);
  EXPECT_EQ(tone->frames(), 22050);
  int crossings = 0;
  float peak = 0;
  for (int i = 1; i < tone->frames(); ++i) {
    // Zero counts as positive on both sides, so a sample that is exactly 0 cannot be counted as
    // two crossings.
    if ((tone->samples[i - 1] < 0) != (tone->samples[i] < 0)) ++crossings;
    peak = std::max(peak, std::abs(tone->samples[i]));
  }
  EXPECT_NEAR(crossings, 440, 3);  // two a cycle, 220 cycles
  EXPECT_NEAR(peak, 0.5f, 1e-3f);
  EXPECT_NEAR(tone->samples[0], 0, 1e-6f) << "fades in";
}

TEST(AudioSystemTest, NoSoundCardFallsBackToSilenceAndSaysSoOnce) {
  TestEngine t;
  // The name matches no device, which forces the fallback whatever hardware the test runs on.
  auto audio = AudioSystem::Open(t.engine, "no such sound card");
  ASSERT_TRUE(audio);
  EXPECT_STREQ(audio->device().name(), "silent");
  EXPECT_EQ(t.engine.log().Count("Audio: no sound device"), 1u);
  t.engine.Provide<AudioSystem>(audio.get());
  // Provide lets sources find the system; being added as a system as well gives it its turn in
  // every frame, which moves playback on here without a call to Mix.
  t.engine.AddSystem(audio.get());
  // Silent, but still at the real rate: a tenth of a second ends after six frames, not before.
  auto* horn = t.world.CreateObject("Horn")->AddComponent<AudioSource>();
  horn->clip = AudioClip::Tone("horn", 440, 0.1f);
  t.Frames(1);
  EXPECT_FALSE(audio->device().opened()) << "nothing has played: OpenAL's context is not made yet";
  horn->Play();
  EXPECT_TRUE(audio->device().opened());
  // Five frames at 60 a second are 0.083 s, short of the tone's 0.1 s; the two after that take it
  // to 0.117 s.
  t.Frames(5);
  EXPECT_TRUE(horn->isPlaying());
  EXPECT_GT(horn->time(), 0.05f);
  t.Frames(2);
  EXPECT_FALSE(horn->isPlaying());
  EXPECT_EQ(t.engine.log().Count("Audio: no sound device"), 1u);
  // audio is destroyed before t, so the engine has to let go of its pointer first.
  t.engine.RemoveSystem(audio.get());
}

// A click, then silence: with the reverb on the silence rings; music stays dry; switched off,
// what plays after is dry again.
TEST_F(AudioFixture, ReverbAddsATailWhileOnAndNoneWhenOff) {
  std::vector<float> click(480);  // 10 ms of a falling 1 kHz tone
  // 0.1309 radians a sample is 1 kHz at 48000. The level falls by a factor of e every 120 samples
  // and is under 2% at the end, so the cut-off makes no new click.
  for (size_t i = 0; i < click.size(); ++i) click[i] = 0.8f * std::sin(i * 0.1309f) * std::exp(-float(i) / 120);
  auto clip = AudioClip::FromSamples("click", 48000, 1, std::move(click));
  AudioSource* sfx = Source(clip);
  AudioSource* music = Source(clip, AudioGroup::Music);
  // The tail's energy from 20 ms to 300 ms after the click starts.
  auto tail = [&](AudioSource* s) {
    s->Play();
    // Mixes the first 20 ms and leaves them out of the sum, so the 10 ms click itself is not
    // counted.
    Mix(960);
    double e = 0;
    // Fourteen stretches of 20 ms cover the 280 ms up to the 300 ms mark.
    for (int i = 0; i < 14; ++i) {
      Mix(960);
      for (float v : out) e += double(v) * v;
    }
    // Without these 8 s, a long tail would leak into the next measurement and spoil the
    // comparisons between settings.
    Mix(48000 * 8);  // let whatever rings die away
    return e;
  };
  EXPECT_EQ(tail(sfx), 0) << "dry: nothing after the click";
  audio.SetReverb(true, ReverbSettings::Tunnel());
  EXPECT_TRUE(audio.reverbOn());
  double wet = tail(sfx);
  EXPECT_GT(wet, 1e-3) << "the tunnel rings on";
  // Compared with the wet tail and not with zero, which allows for a tiny remainder of earlier
  // ringing. The tunnel setting is still on at this point.
  EXPECT_LT(tail(music), wet * 1e-6) << "music never goes through the reverb";
  audio.SetReverb(true, ReverbSettings::City());
  double city = tail(sfx);
  EXPECT_GT(city, 1e-5);
  EXPECT_LT(city, wet) << "open streets ring less than a tunnel";
  audio.SetReverb(false);
  EXPECT_LT(tail(sfx), wet * 1e-6) << "switched off: dry again";
}

TEST_F(AudioFixture, SourcesRegisterWhileEnabledAndOnlyPlayingOnesHaveVoices) {
  // Counts of registered sources are taken relative to this, so sources that were already there do
  // not matter.
  size_t before = audio.registeredSources();
  GameObject* radio = t.world.CreateObject("Radio");
  auto* s = radio->AddComponent<AudioSource>();
  s->clip = Level(0.5f);
  s->loop = true;
  EXPECT_EQ(audio.registeredSources(), before + 1);
  EXPECT_EQ(audio.voices(), 0u) << "idle: nothing to do each frame";
  s->Play();
  EXPECT_EQ(audio.voices(), 1u);
  s->Play();
  EXPECT_EQ(audio.voices(), 1u) << "a new Play replaces the old voice";
  // A one-shot gets a voice of its own beside the looping one, where a second Play took over the
  // existing voice.
  s->PlayOneShot(Level(0.1f, 10));
  EXPECT_EQ(audio.voices(), 2u);
  // Twenty frames outlast the 10-frame one-shot, while the looping clip goes on.
  Mix(20);
  EXPECT_EQ(audio.voices(), 1u) << "the one-shot ended";
  // Disabling both unregisters the source and drops its voice, although the clip is set to loop.
  s->SetEnabled(false);
  EXPECT_EQ(audio.registeredSources(), before);
  EXPECT_EQ(audio.voices(), 0u);
  s->SetEnabled(true);
  EXPECT_EQ(audio.registeredSources(), before + 1);
  GameObject* copy = t.world.Instantiate(*radio);
  EXPECT_EQ(audio.registeredSources(), before + 2);
  // The copy registers like any other source, but does not take over the playing state.
  EXPECT_FALSE(copy->GetComponent<AudioSource>()->isPlaying());
  t.world.Destroy(radio);
  t.world.Destroy(copy);
  // The count is taken only after a frame has run, so that the destroyed objects are really gone.
  t.Frames(1);
  EXPECT_EQ(audio.registeredSources(), before);

  // Sources enabled before the system existed join it when it starts.
  TestEngine other;
  auto* early = other.world.CreateObject("Early")->AddComponent<AudioSource>();
  early->clip = Level(0.25f);
  // Play is called while this engine has no audio system at all; the request has to be remembered
  // until there is one.
  early->Play();
  // The constructor alone picks up the waiting source and gives it a voice; no frame is run in
  // between.
  AudioSystem late(other.engine, std::make_unique<LoopbackAudioDevice>(48000));
  EXPECT_EQ(late.registeredSources(), 1u);
  EXPECT_EQ(late.voices(), 1u);
  // Room for 16 stereo frames.
  std::vector<float> heard(2 * 16);
  late.Mix(heard.data(), 16);
  EXPECT_NEAR(heard[0], 0.25f, 1e-6f);
}

}  // namespace
}  // namespace tv::test
