#pragma once
// Mixes every playing source into the device once a frame, on the main thread (no locks, and
// the same inputs give the same samples: tests call Mix directly). Owns the mixer and the
// global pause.
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

namespace tv {

class AudioSource;
struct AudioClip;

class AudioSystem final : public EngineSystem {
 public:
  AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
  // The sound card when there is one, else the silent device (said once in the log).
  static std::unique_ptr<AudioSystem> Open(Engine& engine);

  AudioMixer& mixer() { return mixer_; }
  AudioDevice& device() { return *device_; }
  // The global pause: sources stand still (and are silent) unless they ignore it.
  void SetPaused(bool on) { paused_ = on; }
  bool paused() const { return paused_; }

  // Adds `frames` stereo frames of every playing source into `out` (which it clears first).
  void Mix(float* out, int frames);
  void EndFrame() override;  // mixes what the device wants

  // Used by AudioSource.
  void StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);

 private:
  struct Voice {
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    double cursor = 0;  // frames into the clip
    uint64_t generation = 0;
    bool oneShot = false;
    float volumeScale = 1;
    bool done = false;
  };
  void Sync();  // voices for newly played sources, drop stopped ones
  void MixVoice(Voice& v, float* out, int frames);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  AudioMixer mixer_;
  bool paused_ = false;
  std::vector<Voice> voices_;
  std::vector<float> buffer_;
};

}  // namespace tv
