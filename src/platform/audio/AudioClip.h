#pragma once
// Sound data: float samples, mono or stereo interleaved. Loaded from WAV files or generated
// (short tones for sounds that have no file yet). Shared by pointer between sources.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class Log;

struct AudioClip {
  enum class Wave { Sine, Square, Saw, Noise };

  std::string name;
  int sampleRate = 44100;
  int channels = 1;            // 1 or 2
  std::vector<float> samples;  // -1..1, interleaved when stereo

  int frames() const { return channels > 0 ? int(samples.size() / channels) : 0; }
  float length() const { return sampleRate > 0 ? float(frames()) / sampleRate : 0; }  // seconds

  // PCM 8/16/24/32-bit or 32-bit float WAV, 1 or 2 channels. Null and a logged warning when the
  // file is missing, truncated or of another format.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, Log& log);
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples);
  // A tone with 5 ms fades at both ends so it does not click.
  static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, Wave wave = Wave::Sine,
                                         float amplitude = 0.5f, int sampleRate = 44100);
};

}  // namespace tv
