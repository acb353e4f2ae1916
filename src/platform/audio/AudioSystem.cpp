#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tv {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device) : engine_(engine), device_(std::move(device)) {
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
}

std::unique_ptr<AudioSystem> AudioSystem::Open(Engine& engine) {
  std::string error;
  auto device = OpenSdlAudioDevice(error);
  if (!device) {
    engine.log().Warningf("Audio: no sound device ({}); playing silently", error.empty() ? "unknown error" : error);
    device = std::make_unique<NullAudioDevice>();
  }
  return std::make_unique<AudioSystem>(engine, std::move(device));
}

void AudioSystem::StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
  Voice v;
  v.source = &source;
  v.clip = std::move(clip);
  v.oneShot = true;
  v.volumeScale = volumeScale;
  voices_.push_back(std::move(v));
}

void AudioSystem::Sync() {
  // Sources started since the last mix get a voice; a new Play or a Stop ends the old one.
  for (AudioSource* s : engine_.world().FindObjectsOfType<AudioSource>(true)) {
    if (!s->playing_) continue;
    bool found = false;
    for (auto& v : voices_)
      if (!v.oneShot && v.source.get() == s && v.generation == s->generation_) found = true;
    if (!found) {
      Voice v;
      v.source = s;
      v.clip = s->clip;
      v.generation = s->generation_;
      voices_.push_back(std::move(v));
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    AudioSource* s = v.source.get();
    if (!s || v.done || !v.clip) return true;
    return !v.oneShot && (v.generation != s->generation_ || !s->playing_);
  });
}

void AudioSystem::MixVoice(Voice& v, float* out, int frames) {
  AudioSource& s = *v.source;
  const AudioClip& c = *v.clip;
  if (s.paused_ && !v.oneShot) return;
  if (paused_ && !s.ignoreListenerPause) return;  // the pause holds the voice where it is
  int n = c.frames();
  if (n == 0) {
    v.done = true;
    return;
  }

  // Gains: source volume, its group, distance and stereo position.
  float gain = std::clamp(s.volume, 0.0f, 1.0f) * v.volumeScale * mixer_.GroupGain(s.output);
  if (s.mute) gain = 0;
  float left = 1, right = 1, blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    glm::vec3 pos = s.transform()->position(), ear(0), earRight(1, 0, 0);
    if (auto* listener = engine_.world().FindObjectOfType<AudioListener>()) {
      ear = listener->transform()->position();
      earRight = listener->transform()->right();
    }
    glm::vec3 d = pos - ear;
    float dist = glm::length(d);
    float minD = std::max(s.minDistance, 0.01f), maxD = std::max(s.maxDistance, minD);
    float fall = minD / std::clamp(dist, minD, maxD);  // inverse distance, flat inside min and beyond max
    gain *= 1 + (fall - 1) * blend;
    float pan = dist > 1e-4f ? glm::dot(d / dist, earRight) * blend : 0;
    float a = (pan + 1) * glm::quarter_pi<float>();
    left = std::cos(a) * glm::root_two<float>();  // equal power, 1 at the centre
    right = std::sin(a) * glm::root_two<float>();
  }

  float pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 8.0f) : 1;
  double step = double(pitch) * c.sampleRate / device_->sampleRate();
  bool loop = !v.oneShot && s.loop;
  for (int i = 0; i < frames; ++i) {
    if (v.cursor >= n) {
      if (!loop) {
        v.done = true;
        break;
      }
      v.cursor = std::fmod(v.cursor, double(n));
    }
    int i0 = int(v.cursor);
    int i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : i0);
    float t = float(v.cursor - i0);
    float l, r;
    if (c.channels == 2) {
      l = c.samples[2 * i0] + (c.samples[2 * i1] - c.samples[2 * i0]) * t;
      r = c.samples[2 * i0 + 1] + (c.samples[2 * i1 + 1] - c.samples[2 * i0 + 1]) * t;
    } else {
      l = r = c.samples[i0] + (c.samples[i1] - c.samples[i0]) * t;
    }
    out[2 * i] += l * gain * left;
    out[2 * i + 1] += r * gain * right;
    v.cursor += step;
  }
  if (!v.oneShot) {
    s.time_ = float(std::min(v.cursor, double(n)) / c.sampleRate);
    if (v.done) s.playing_ = false;
  }
}

void AudioSystem::Mix(float* out, int frames) {
  std::fill(out, out + 2 * size_t(frames), 0.0f);
  Sync();
  for (auto& v : voices_) MixVoice(v, out, frames);
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioSystem::EndFrame() {
  int frames = device_->FramesWanted(engine_.time().unscaledDeltaTime());
  if (frames <= 0) {
    Sync();
    return;
  }
  buffer_.resize(size_t(frames) * 2);
  Mix(buffer_.data(), frames);
  device_->Submit(buffer_.data(), frames);
}

}  // namespace tv
