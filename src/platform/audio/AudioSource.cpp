#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace tv {

void AudioSource::Play() {
  playing_ = clip != nullptr;
  paused_ = false;
  time_ = 0;
  ++generation_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
  ++generation_;
}

void AudioSource::Pause() { paused_ = playing_; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (auto* sys = engine().Get<AudioSystem>()) sys->StartOneShot(*this, std::move(oneShot), volumeScale);
}

void AudioSource::OnCreate() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace tv
