#pragma once
// Plays a clip at its object's position. Volume, pitch and position are read live every mixed
// frame (an engine sound follows the rpm). Without an AudioSystem in the engine (tests) a source
// only keeps its playing flag.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace tv {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;           // 0..1
  float pitch = 1;            // playback speed; 2 = an octave up
  bool loop = false;
  bool playOnAwake = false;   // starts when the object is first shown
  bool mute = false;
  AudioGroup output = AudioGroup::Effects;
  float spatialBlend = 0;     // 0: plain stereo, 1: fully positioned in 3D
  float minDistance = 1;      // metres: full volume inside
  float maxDistance = 500;    // metres: no further fading beyond
  bool ignoreListenerPause = false;  // keeps playing through the global pause (menu sounds)

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once on top of whatever this source plays, at volume × scale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return time_; }  // seconds into the clip

  void OnCreate() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  uint64_t generation_ = 0;  // bumps on Play/Stop so the system restarts its voice
};

// Where the player hears from: the first active one counts.
class AudioListener : public Component {};

}  // namespace tv
