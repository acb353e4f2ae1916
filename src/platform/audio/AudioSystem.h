#pragma once
// Plays the sources through OpenAL. A sound card mixes on OpenAL's own thread; a loopback
// device mixes when asked (tests call Mix, and the silent output is rendered each frame at the
// real rate). Once a frame, on the main thread, the system sends the playing voices' volume,
// pitch and position and notes which have ended. Owns the mixer, the global pause and the reverb.
//
// Registries, not scans: sources and listeners join when enabled and leave when disabled, and
// Play/Stop tell the system directly, so a frame's work grows with the sounds that play, not
// with the objects that could.
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ReverbSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace tv {

class AudioSource;
class AudioListener;
struct AudioClip;

class AudioSystem final : public EngineSystem {
 public:
  // Adopts the sources and listeners already enabled in the engine's world. A null device is
  // the silent one.
  AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The sound card (`deviceName` null: the default one) when it opens, else the silent output,
  // said once in the log. Headless runs construct the silent output directly and never probe.
  static std::unique_ptr<AudioSystem> Open(Engine& engine, const char* deviceName = nullptr);

  AudioMixer& mixer() { return mixer_; }
  AudioDevice& device() { return *device_; }
  // The global pause: sources stand still (and are silent) unless they ignore it.
  void SetPaused(bool on) { paused_ = on; }
  bool paused() const { return paused_; }

  // The reverb: while on, every source except the music and the menu sounds (those that ignore
  // the listener pause) also plays through it. Switching it off leaves the tail already
  // sounding to die away; what plays after is dry. Calling it again with other settings while on
  // changes the room. Without the effects extension on the device it only keeps the flag (and
  // says so once).
  void SetReverb(bool on, const ReverbSettings& settings = ReverbSettings::City());
  bool reverbOn() const { return reverbOn_; }
  const ReverbSettings& reverbSettings() const { return reverb_; }

  // Loopback devices: applies what changed, mixes `frames` stereo frames of every playing
  // source into `out` (clipped to ±1) and notes the voices that ended. Zeros on a sound card.
  void Mix(float* out, int frames);
  void EndFrame() override;  // sends the voices' changes; renders the silent output

  // Used by AudioSource and AudioListener.
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void Register(AudioListener& listener);
  void Unregister(AudioListener& listener);
  void StartVoice(AudioSource& source);  // ends its previous voice (not its one-shots)
  void StopVoice(AudioSource& source);
  void StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);

  size_t registeredSources() const { return sources_.size(); }
  size_t voices() const { return voices_.size(); }  // the sounds playing or held now

 private:
  struct Voice {
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    unsigned al = 0;  // the OpenAL source
    uint64_t generation = 0;
    bool oneShot = false;
    bool spatial = false;  // positioned (mono buffer) or straight to the speakers (stereo buffer)
    float volumeScale = 1;
    // What OpenAL was last told, so unchanged values are not sent again.
    float gain = -1, pitch = -1, rolloff = -1, minDistance = -1, maxDistance = -1;
    glm::vec3 position{NAN};
    int loop = -1, wet = -1;
    bool held = false;
  };
  struct Buffers {
    std::weak_ptr<AudioClip> clip;
    unsigned mono = 0, stereo = 0;
  };
  bool Begin();  // makes the context current; false without one
  bool Start(Voice& v);
  void Apply(Voice& v);          // sends what changed
  bool Ended(Voice& v);          // ended or orphaned
  void Release(Voice& v);
  void UpdateVoices();           // applies, and drops voices that ended
  void UpdateListener();
  unsigned Buffer(const std::shared_ptr<AudioClip>& clip, bool spatial);
  void DropStaleBuffers();
  void LoadReverb();

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  AudioMixer mixer_;
  bool paused_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<Voice> voices_;
  std::vector<unsigned> freeSources_;
  std::unordered_map<const AudioClip*, Buffers> buffers_;
  std::vector<float> scratch_;
  bool reverbOn_ = false;
  ReverbSettings reverb_;
  unsigned effect_ = 0, slot_ = 0;
  size_t sweepAt_ = 64;
  bool warnedSources_ = false, warnedReverb_ = false, warnedContext_ = false;
  bool configured_ = false;  // the distance model is set on the context
};

}  // namespace tv
