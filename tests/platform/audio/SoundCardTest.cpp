// The sound card path. This machine has no card, so OpenAL's file-writing back end stands in for
// one: like a card it mixes on its own thread in real time, and what it wrote can be read back.
// Its own executable, so OpenAL starts with this configuration.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

TEST(SoundCard, KeepsPlayingThroughALongFrame) {
  TempDir dir;
  const auto written = dir.path / "card.wav";
  std::ofstream(dir.path / "openal.conf") << "[general]\ndrivers=wave\n[wave]\nfile=" << written.string() << "\n";
  setenv("ALSOFT_CONF", (dir.path / "openal.conf").c_str(), 1);

  TestEngine t;
  auto audio = AudioSystem::Open(t.engine);
  ASSERT_STRNE(audio->device().name(), "silent");
  EXPECT_EQ(t.engine.log().Count("Audio:"), 0u);
  t.engine.Provide<AudioSystem>(audio.get());
  t.engine.AddSystem(audio.get());
  auto* s = t.world.CreateObject("Speaker")->AddComponent<AudioSource>();
  s->clip = AudioClip::FromSamples("level", 48000, 1, std::vector<float>(48000 * 2, 0.5f));
  s->Play();
  t.Frames(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a frame that takes 0.4 s
  t.Frames(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GT(s->time(), 0.2f) << "the sound went on while the main thread was busy";
  s->Stop();
  t.engine.RemoveSystem(audio.get());
  audio.reset();  // closes the device, which finishes the file

  // What reached the "card": the clip's level, unbroken from its first sample to the stop.
  Log log;
  log.SetEcho(false, false);
  auto out = AudioClip::LoadWav(written, log);
  ASSERT_TRUE(out);
  ASSERT_EQ(out->channels, 2);
  int first = -1, last = -1;
  for (int i = 0; i < out->frames(); ++i)
    if (std::abs(out->samples[2 * i]) > 0.25f) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0) << "nothing was heard";
  EXPECT_GT(last - first, out->sampleRate / 5);
  for (int i = first; i <= last; ++i)
    for (int ch = 0; ch < 2; ++ch) ASSERT_NEAR(out->samples[2 * i + ch], 0.5f, 0.01f) << "a gap at frame " << i;
}

}  // namespace
}  // namespace tv::test
