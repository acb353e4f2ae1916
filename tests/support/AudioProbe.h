#pragma once
// The audio system on OpenAL's loopback device at the clips' own rate (44.1 kHz), mixed only when
// a test asks: a clip played alone on a plain (2D) source comes out sample for sample, scaled by
// the source's volume and its group's gain, so a test can tell which clip played and how loud.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace tv::test {

struct AudioProbe {
  AudioSystem audio;
  std::vector<float> out;

  explicit AudioProbe(Engine& engine) : audio(engine, std::make_unique<LoopbackAudioDevice>(44100)) {
    engine.Provide<AudioSystem>(&audio);
  }
  AudioMixer& mixer() { return audio.mixer(); }

  const std::vector<float>& Mix(int frames) {
    out.assign(size_t(frames) * 2, 0);
    audio.Mix(out.data(), frames);
    return out;
  }
  // Plays out everything started so far (no clip here is longer than a second; loops go on).
  void Drain() { Mix(44100 * 2); }
  float Peak(int frames) {
    float p = 0;
    for (float v : Mix(frames)) p = std::max(p, std::abs(v));
    return p;
  }
  struct Sound {
    std::shared_ptr<AudioClip> clip;
    float gain;
  };
  // The next frames are these clips, started together, each at its gain in both ears, and
  // nothing else.
  ::testing::AssertionResult Hears(const std::vector<Sound>& sounds) {
    int n = 0;
    for (const Sound& s : sounds) {
      if (!s.clip) return ::testing::AssertionFailure() << "no clip";
      if (s.clip->frames() == 0) return ::testing::AssertionFailure() << s.clip->name << " is silent (no sound file?)";
      n = std::max(n, s.clip->frames());
    }
    Mix(n + 64);  // and a little after: nothing else plays on
    for (int i = 0; i < n + 64; ++i) {
      float want = 0;
      for (const Sound& s : sounds)
        if (i < s.clip->frames()) want += s.clip->samples[i] * s.gain;
      for (int ch = 0; ch < 2; ++ch)
        if (std::abs(out[2 * i + ch] - want) > 1e-5f)
          return ::testing::AssertionFailure() << "frame " << i << " of " << sounds.front().clip->name << ": heard "
                                               << out[2 * i + ch] << ", expected " << want;
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Hears(const std::shared_ptr<AudioClip>& clip, float gain) { return Hears({{clip, gain}}); }
  // `clip` at its source's volume, through a group at `groupGain`.
  ::testing::AssertionResult Hears(const AudioSource& source, const std::shared_ptr<AudioClip>& clip, float groupGain = 1) {
    return Hears(clip, source.volume * groupGain);
  }
};

}  // namespace tv::test
