#pragma once
// Sound data: float samples, mono or stereo interleaved. Loaded from WAV files or generated
// (short tones for tests and benches). Shared by pointer between sources. A clip member is a
// component field by its asset path ("sounds/horn.wav"), which scene files and scripts use.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"

namespace tv {

class Log;

struct AudioClip {
  enum class Wave { Sine, Square, Saw, Noise };

  std::string name;
  std::string assetPath;       // "sounds/horn.wav" when read as an asset; empty when made in code
  int sampleRate = 44100;
  int channels = 1;            // 1 or 2
  std::vector<float> samples;  // -1..1, interleaved when stereo

  int frames() const { return channels > 0 ? int(samples.size() / channels) : 0; }
  float length() const { return sampleRate > 0 ? float(frames()) / sampleRate : 0; }  // seconds

  // PCM 8/16/24/32-bit or 32-bit float WAV, 1 or 2 channels. Null and a logged warning when the
  // file is missing, truncated or of another format.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& path, Log& log);
  // The same without logging: null with the reason in `why`.
  static std::shared_ptr<AudioClip> ReadWav(const std::filesystem::path& path, std::string& why);
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples);
  // A tone with 5 ms fades at both ends so it does not click.
  static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float seconds, Wave wave = Wave::Sine,
                                         float amplitude = 0.5f, int sampleRate = 44100);
};

// A clip by its path under the assets folder, read once a run and shared (a file changed on disk
// is read again). Never null: a missing or broken file is a warning naming the file and `where`
// (once per file; none when `log` is null), and a silent clip that keeps the path.
std::shared_ptr<AudioClip> LoadClipAsset(const std::filesystem::path& assetsRoot, const std::string& path, Log* log,
                                         const std::string& where);

template <>
struct AssetField<std::shared_ptr<AudioClip>> {
  static constexpr bool kDefined = true;
  static constexpr const char* kTypeName = "AudioClip";
  static constexpr const char* kExtension = ".wav";
  static AssetState Read(const std::shared_ptr<AudioClip>& c) {
    return c ? AssetState{false, c->assetPath, c->name} : AssetState{};
  }
  static void Assign(std::shared_ptr<AudioClip>& c, const std::string& path, const AssetContext& ctx) {
    c = path.empty() ? nullptr : LoadClipAsset(ctx.root, path, ctx.log, ctx.where);
  }
};

}  // namespace tv
