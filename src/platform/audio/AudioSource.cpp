/*
 * Turns the calls on a source into playback state first and requests to the AudioSystem second.
 * Play and Stop set the flags and bump the generation before they call StartVoice or StopVoice,
 * which read that state. Pause and UnPause only set a flag, which the system picks up at its next
 * update. Enabling and disabling joins and leaves the system's registry.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tv {

// The system it is registered with comes first; the engine's own is the fallback, so Play also
// works on a source not registered yet.
AudioSystem* AudioSource::System() const { return state_.system ? state_.system : engine().Get<AudioSystem>(); }

void AudioSource::Play() {
  state_.playing = clip != nullptr;
  state_.paused = false;
  state_.time = 0;
  ++state_.generation;
  if (AudioSystem* sys = System()) {
    if (state_.playing)
      sys->StartVoice(*this);
    else
      sys->StopVoice(*this);
  }
}

void AudioSource::Stop() {
  bool was = state_.playing;
  state_.playing = false;
  state_.paused = false;
  state_.time = 0;
  ++state_.generation;
  if (!was) return;
  if (AudioSystem* sys = System()) sys->StopVoice(*this);
}

// Pausing a silent source does nothing, so a later Play does not begin held.
void AudioSource::Pause() { state_.paused = state_.playing; }
void AudioSource::UnPause() { state_.paused = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (AudioSystem* sys = System()) sys->StartOneShot(*this, std::move(oneShot), volumeScale);
}

// The system holds a plain pointer to this source, which must leave the registry before the memory
// goes.
AudioSource::~AudioSource() {
  if (state_.system) state_.system->Unregister(*this);
}

void AudioSource::OnCreate() {
  if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
  if (AudioSystem* sys = engine().Get<AudioSystem>()) sys->Register(*this);
}

// Stop comes first, while state_.system still names the system that holds the voice. One-shots
// already started play on.
void AudioSource::OnDisable() {
  Stop();
  if (state_.system) state_.system->Unregister(*this);
}

void AudioSource::RegisterOperations() {
  Field("clip", &AudioSource::clip);
  Field("volume", &AudioSource::volume);
  Field("pitch", &AudioSource::pitch);
  Field("loop", &AudioSource::loop);
  Field("playOnAwake", &AudioSource::playOnAwake);
  Field("mute", &AudioSource::mute);
  Field("output", &AudioSource::output);
  Field("spatialBlend", &AudioSource::spatialBlend);
  Field("minDistance", &AudioSource::minDistance);
  Field("maxDistance", &AudioSource::maxDistance);
  Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
  Op("Play", &AudioSource::Play);
  Op("Stop", &AudioSource::Stop);
  Op("Pause", &AudioSource::Pause);
  Op("UnPause", &AudioSource::UnPause);
}

AudioListener::~AudioListener() {
  if (system_) system_->Unregister(*this);
}

void AudioListener::OnEnable() {
  if (AudioSystem* sys = engine().Get<AudioSystem>()) sys->Register(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->Unregister(*this);
}

}  // namespace tv
