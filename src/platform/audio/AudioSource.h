#pragma once
// Plays a clip at its object's position. Volume, pitch, loop and position are read live every
// frame (an engine sound follows the rpm); spatialBlend is read when it starts. An enabled source
// is registered with the AudioSystem; Play and Stop reach it at once. Without an AudioSystem in
// the engine (tests) a source only keeps its playing flag.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace tv {

class AudioSystem;

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;           // 0..1
  float pitch = 1;            // playback speed; 2 = an octave up
  bool loop = false;
  bool playOnAwake = false;   // starts when the object is first shown
  bool mute = false;
  AudioGroup output = AudioGroup::Effects;
  float spatialBlend = 0;     // 0: plain stereo; above: positioned in 3D, its falloff scaled by it
  float minDistance = 1;      // metres: full volume inside
  float maxDistance = 500;    // metres: no further fading beyond
  bool ignoreListenerPause = false;  // keeps playing through the global pause (menu sounds)

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once on top of whatever this source plays, at volume × scale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  bool isPlaying() const { return state_.playing && !state_.paused; }
  float time() const { return state_.time; }  // seconds into the clip

  AudioSource() = default;
  AudioSource(const AudioSource&) = default;  // a copy starts silent and unregistered
  ~AudioSource() override;
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void RegisterOperations() override;

 private:
  friend class AudioSystem;
  AudioSystem* System() const;
  // Playback state and the registry slot: not copied with the fields.
  struct State {
    bool playing = false;
    bool paused = false;
    float time = 0;
    uint64_t generation = 0;  // bumps on Play/Stop so a late voice knows it is stale
    AudioSystem* system = nullptr;
    size_t slot = 0;
    State() = default;
    State(const State&) {}
    State& operator=(const State&) { return *this; }
  };
  State state_;
};

// Where the player hears from: the first one enabled counts.
class AudioListener : public Component {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& other) : Component(other) {}
  ~AudioListener() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace tv
