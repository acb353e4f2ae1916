/*
 * Turns playing sources into voices, each tied to one OpenAL source, and keeps the two in step.
 * StartVoice and StartOneShot fill in a Voice, and Start gives it a clip buffer and an OpenAL
 * source, reused from freeSources_ when one is idle. UpdateVoices then runs once or twice a frame:
 * Ended finds finished voices, Release hands their OpenAL sources back, and Apply sends the others
 * their changed values. Calls that start sounds, update them or load the reverb pass through Begin
 * first, since OpenAL works on the current context.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace tv {

using namespace openal;  // OpenAL by its usual names, through the table loaded on first use

namespace {

constexpr float kMaxPitch = 8;
constexpr float kMaxGain = 16;  // +24 dB: room for volumes set above 0 dB

// The engine looks down +z with +x to the right; OpenAL looks down -z. Mirroring z keeps left
// and right where they are.
glm::vec3 ToAl(glm::vec3 v) { return {v.x, v.y, -v.z}; }

// The effects functions are an extension and have to be looked up by name at run time. A lookup
// that fails leaves null, and ok() asks for the whole set, so the reverb is used completely or not
// at all.
struct Efx {
  LPALGENEFFECTS genEffects = nullptr;
  LPALDELETEEFFECTS deleteEffects = nullptr;
  LPALEFFECTI effecti = nullptr;
  LPALEFFECTF effectf = nullptr;
  LPALGENAUXILIARYEFFECTSLOTS genSlots = nullptr;
  LPALDELETEAUXILIARYEFFECTSLOTS deleteSlots = nullptr;
  LPALAUXILIARYEFFECTSLOTI sloti = nullptr;
  bool ok() const { return genEffects && deleteEffects && effecti && effectf && genSlots && deleteSlots && sloti; }
};

// Loaded once a context is current (the entry points are the same for every OpenAL Soft context).
const Efx& EfxApi() {
  // This runs on the first call only and its result is kept, nulls included. A call before a
  // context is current could therefore leave the reverb unavailable for good; SetReverb calls
  // Begin first.
  static Efx e = [] {
    Efx x;
    auto get = [](const char* n) { return alGetProcAddress(n); };
    x.genEffects = reinterpret_cast<LPALGENEFFECTS>(get("alGenEffects"));
    x.deleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(get("alDeleteEffects"));
    x.effecti = reinterpret_cast<LPALEFFECTI>(get("alEffecti"));
    x.effectf = reinterpret_cast<LPALEFFECTF>(get("alEffectf"));
    x.genSlots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(get("alGenAuxiliaryEffectSlots"));
    x.deleteSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(get("alDeleteAuxiliaryEffectSlots"));
    x.sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(get("alAuxiliaryEffectSloti"));
    return x;
  }();
  return e;
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device) : engine_(engine), device_(std::move(device)) {
  if (!device_) device_ = std::make_unique<NullAudioDevice>();
  // A device that is open already is set up now; the silent output is set up with its first sound.
  if (device_->opened()) Begin();
  // Once, for what was enabled before there was a system to register with.
  for (AudioListener* l : engine_.world().FindObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled()) Register(*l);
  // Sources come after the listeners, because the first voice to start sends the listener's place.
  // A source that was told to play earlier has only its flag set, so its voice is made here and
  // starts at the beginning of the clip.
  for (AudioSource* s : engine_.world().FindObjectsOfType<AudioSource>()) {
    if (!s->isActiveAndEnabled()) continue;
    Register(*s);
    if (s->state_.playing) StartVoice(*s);
  }
}

AudioSystem::~AudioSystem() {
  // Sources and listeners may outlive the system. With the pointer cleared, their destructors and
  // OnDisable no longer call into it.
  for (AudioSource* s : sources_) s->state_.system = nullptr;
  for (AudioListener* l : listeners_) l->system_ = nullptr;
  if (engine_.Get<AudioSystem>() == this) engine_.Provide<AudioSystem>(nullptr);
  // opened() is asked before Begin so that shutting down does not create a context just to clean
  // it up.
  if (!device_->opened() || !Begin()) return;  // never opened: nothing was made
  // Release puts each voice's OpenAL source into freeSources_, so the one delete below covers them
  // all. It also detaches the clip buffers, which OpenAL refuses to delete while a source uses
  // them.
  for (Voice& v : voices_) Release(v);
  voices_.clear();
  if (!freeSources_.empty()) alDeleteSources(ALsizei(freeSources_.size()), freeSources_.data());
  for (auto& [clip, b] : buffers_)
    for (ALuint id : {b.mono, b.stereo})
      if (id) alDeleteBuffers(1, &id);
  if (slot_) EfxApi().deleteSlots(1, &slot_);
  if (effect_) EfxApi().deleteEffects(1, &effect_);
}

std::unique_ptr<AudioSystem> AudioSystem::Open(Engine& engine, const char* deviceName) {
  std::string error;
  std::unique_ptr<AudioDevice> device = OpenSoundCard(deviceName, error);
  if (!device) {
    engine.log().Warningf("Audio: no sound device ({}); playing silently", error.empty() ? "unknown error" : error);
    device = std::make_unique<NullAudioDevice>();
  }
  return std::make_unique<AudioSystem>(engine, std::move(device));
}

bool AudioSystem::Begin() {
  if (!device_->MakeCurrent()) {
    if (!warnedContext_) engine_.log().Warning("Audio: OpenAL gave no context; sounds are skipped");
    warnedContext_ = true;
    return false;
  }
  // The distance model belongs to the context, so it is set once, after the first successful
  // MakeCurrent.
  if (!configured_) {
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    configured_ = true;
  }
  return true;
}

// Registries ---------------------------------------------------------------------------------

void AudioSystem::Register(AudioSource& s) {
  // Registering twice must not add a second entry, since a source remembers a single slot.
  if (s.state_.system == this) return;
  if (s.state_.system) s.state_.system->Unregister(s);
  s.state_.system = this;
  s.state_.slot = sources_.size();
  sources_.push_back(&s);
}

void AudioSystem::Unregister(AudioSource& s) {
  if (s.state_.system != this) return;
  // Removal takes constant time: the last source moves into the gap and learns its new slot. With
  // A, B, C in slots 0, 1, 2, removing A leaves C, B and gives C slot 0. Removing the last one
  // just overwrites it with itself before the pop.
  size_t i = s.state_.slot;
  sources_[i] = sources_.back();
  sources_[i]->state_.slot = i;
  sources_.pop_back();
  s.state_.system = nullptr;
}

void AudioSystem::Register(AudioListener& l) {
  if (l.system_ == this) return;
  if (l.system_) l.system_->Unregister(l);
  l.system_ = this;
  listeners_.push_back(&l);
}

void AudioSystem::Unregister(AudioListener& l) {
  if (l.system_ != this) return;
  // Unlike the sources, listeners keep their order: the front one is heard, and when it leaves the
  // next oldest takes over.
  std::erase(listeners_, &l);
  l.system_ = nullptr;
}

// Voices -------------------------------------------------------------------------------------

void AudioSystem::StartVoice(AudioSource& s) {
  StopVoice(s);
  if (!s.clip) return;
  Voice v;
  v.source = &s;
  v.clip = s.clip;
  // Ended compares this with the source's current generation, so a voice from an earlier Play
  // cannot change the state of a newer one.
  v.generation = s.state_.generation;
  v.spatial = s.spatialBlend > 0;
  if (!Start(v)) {
    s.state_.playing = false;  // nothing to play it on: it is over at once
    return;
  }
  voices_.push_back(std::move(v));
}

void AudioSystem::StopVoice(AudioSource& s) {
  // Only the source's main voice goes; its one-shots run to their end. The index stays put after
  // an erase because the next voice has moved into that place.
  for (size_t i = 0; i < voices_.size();) {
    if (!voices_[i].oneShot && voices_[i].source.get() == &s) {
      Release(voices_[i]);
      voices_.erase(voices_.begin() + long(i));
    } else {
      ++i;
    }
  }
}

void AudioSystem::StartOneShot(AudioSource& s, std::shared_ptr<AudioClip> clip, float volumeScale) {
  Voice v;
  v.source = &s;
  v.clip = std::move(clip);
  v.oneShot = true;
  v.volumeScale = volumeScale;
  v.spatial = s.spatialBlend > 0;
  if (Start(v)) voices_.push_back(std::move(v));
}

bool AudioSystem::Start(Voice& v) {
  // An empty clip is refused before Begin, so it does not make the silent output open its context.
  if (!v.clip || v.clip->frames() == 0 || !Begin()) return false;
  ALuint buffer = Buffer(v.clip, v.spatial);
  if (!buffer) return false;
  ALuint id = 0;
  if (!freeSources_.empty()) {
    id = freeSources_.back();
    freeSources_.pop_back();
  } else {
    // OpenAL keeps an error until it is read. Clearing it here makes the check below speak for
    // alGenSources alone.
    alGetError();
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedSources_) engine_.log().Warning("Audio: too many sounds at once; the newest are skipped");
      warnedSources_ = true;
      return false;
    }
    // OpenAL caps a source's gain at 1 by default, which would flatten volumes above 0 dB. Release
    // leaves this setting alone, so a reused source still has it.
    alSourcef(id, AL_MAX_GAIN, kMaxGain);
  }
  v.al = id;
  // After a silence the listener may not have been sent yet: it is, before anything sounds.
  if (voices_.empty()) UpdateListener();
  // The rewind puts a reused source back in the initial state. UpdateVoices relies on that to
  // recognize a voice that was held from the start and has yet to play.
  alSourcei(id, AL_BUFFER, ALint(buffer));
  alSourceRewind(id);
  // A plain source goes straight to the speakers, sample for sample; a positioned one is placed
  // and faded by OpenAL.
  alSourcei(id, AL_SOURCE_RELATIVE, v.spatial ? AL_FALSE : AL_TRUE);
  alSourcei(id, AL_DIRECT_CHANNELS_SOFT, v.spatial ? AL_FALSE : AL_TRUE);
  if (!v.spatial) {
    alSource3f(id, AL_POSITION, 0, 0, 0);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0);
  }
  // Apply comes before the play call so the first samples already have the right gain, pitch and
  // place, and because it sets v.held, which decides whether to play now.
  Apply(v);
  if (!v.held) alSourcePlay(id);
  return true;
}

// The source must still exist: UpdateVoices asks Ended first, which drops voices whose source is
// gone. A new voice's cached values (-1, or NaN for the position) match no value computed here, so
// everything is sent once and nothing carries over from the last user of a reused OpenAL source.
void AudioSystem::Apply(Voice& v) {
  const AudioSource& s = *v.source;
  ALuint id = v.al;
  // Only the source's own volume is limited to 1. Volume 0.5 in a group at +20 dB gives 0.5 * 10 =
  // 5, which is sent as it is. A NaN passes through the clamp and is turned into silence on the
  // next line.
  float gain = s.mute ? 0 : std::clamp(s.volume, 0.0f, 1.0f) * v.volumeScale * mixer_.GroupGain(s.output);
  if (!std::isfinite(gain) || gain < 0) gain = 0;
  if (gain != v.gain) alSourcef(id, AL_GAIN, v.gain = gain);
  float pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, kMaxPitch) : 1;
  if (pitch != v.pitch) alSourcef(id, AL_PITCH, v.pitch = pitch);
  int loop = !v.oneShot && s.loop;
  if (loop != v.loop) alSourcei(id, AL_LOOPING, (v.loop = loop) ? AL_TRUE : AL_FALSE);
  if (v.spatial) {
    glm::vec3 p = ToAl(s.transform()->position());
    if (p != v.position) alSource3f(id, AL_POSITION, p.x, p.y, p.z);
    v.position = p;
    float minD = std::isfinite(s.minDistance) ? std::max(s.minDistance, 0.01f) : 1;
    float maxD = std::isfinite(s.maxDistance) ? std::max(s.maxDistance, minD) : minD;
    // The blend becomes the rolloff factor. With minDistance 1 and the listener 4 metres away,
    // blend 1 gives a gain of 1 / (1 + 1 * 3) = 0.25 and blend 0.5 gives 1 / (1 + 0.5 * 3) = 0.4.
    float rolloff = std::isfinite(s.spatialBlend) ? std::clamp(s.spatialBlend, 0.0f, 1.0f) : 1;
    if (minD != v.minDistance) alSourcef(id, AL_REFERENCE_DISTANCE, v.minDistance = minD);
    if (maxD != v.maxDistance) alSourcef(id, AL_MAX_DISTANCE, v.maxDistance = maxD);
    if (rolloff != v.rolloff) alSourcef(id, AL_ROLLOFF_FACTOR, v.rolloff = rolloff);
  }
  // slot_ stays 0 until LoadReverb has run, so on a device without effects every voice stays dry
  // even with reverbOn_ set.
  int wet = reverbOn_ && slot_ && s.output != AudioGroup::Music && !s.ignoreListenerPause;
  if (wet != v.wet) alSource3i(id, AL_AUXILIARY_SEND_FILTER, (v.wet = wet) ? ALint(slot_) : AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
  // A source's own pause does not hold its one-shots, but the global pause does. UpdateVoices and
  // Start act on the result.
  v.held = (!v.oneShot && s.state_.paused) || (paused_ && !s.ignoreListenerPause);
}

bool AudioSystem::Ended(Voice& v) {
  AudioSource* s = v.source.get();
  if (!s) return true;  // its object is gone
  // A stale voice ends without touching the source's state, which by now belongs to a later Play
  // or Stop.
  if (!v.oneShot && (v.generation != s->state_.generation || !s->state_.playing)) return true;
  ALint state = AL_STOPPED;
  alGetSourcei(v.al, AL_SOURCE_STATE, &state);
  // A held voice is paused or still initial, never stopped, so a pause is not mistaken for the
  // end. One-shots leave the playing flag and time alone, as those describe the main voice.
  if (state == AL_STOPPED) {
    if (!v.oneShot) {
      s->state_.playing = false;
      s->state_.time = v.clip->length();
    }
    return true;
  }
  if (!v.oneShot) {
    ALfloat seconds = 0;
    alGetSourcef(v.al, AL_SEC_OFFSET, &seconds);
    s->state_.time = seconds;
  }
  return false;
}

// The order matters: OpenAL does not accept a buffer change on a playing source, and an attached
// buffer cannot be deleted later. Clearing v.al makes a second call harmless, where otherwise the
// same id would enter the free list twice.
void AudioSystem::Release(Voice& v) {
  if (!v.al) return;
  alSourceStop(v.al);
  alSourcei(v.al, AL_BUFFER, 0);
  alSource3i(v.al, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
  freeSources_.push_back(v.al);
  v.al = 0;
}

void AudioSystem::UpdateVoices() {
  // Nothing plays: nothing to send (and the silent output stays unopened until a sound starts).
  if (voices_.empty() || !Begin()) return;
  UpdateListener();
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    if (Ended(v)) {
      Release(v);
      // Voice order does not matter here, so the last one fills the gap. i is not advanced,
      // because the voice moved in has not been looked at yet.
      voices_[i] = std::move(voices_.back());
      voices_.pop_back();
      continue;
    }
    Apply(v);
    ALint state = AL_STOPPED;
    alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    // Calls are made only when the state disagrees with v.held. A voice that stopped since Ended
    // looked matches neither branch, so it is not restarted and the next update drops it.
    if (v.held && state == AL_PLAYING)
      alSourcePause(v.al);
    else if (!v.held && (state == AL_PAUSED || state == AL_INITIAL))
      alSourcePlay(v.al);
    ++i;
  }
}

void AudioSystem::UpdateListener() {
  // Without a listener the ear is at the origin looking down +z, which ToAl turns into OpenAL's
  // own default of -z.
  glm::vec3 pos(0), forward(0, 0, 1), up(0, 1, 0);
  if (!listeners_.empty()) {
    const Transform* t = listeners_.front()->transform();
    pos = t->position();
    forward = t->forward();
    up = t->up();
  }
  pos = ToAl(pos);
  forward = ToAl(forward);
  up = ToAl(up);
  alListener3f(AL_POSITION, pos.x, pos.y, pos.z);
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

// Clip buffers -------------------------------------------------------------------------------

ALuint AudioSystem::Buffer(const std::shared_ptr<AudioClip>& clip, bool spatial) {
  // Buffers are kept per clip address, with mono and stereo versions made when first needed. The
  // entry holds the clip weakly, so the cache does not keep it alive; a playing voice holds it
  // strongly, so a buffer in use never counts as stale.
  auto [it, added] = buffers_.try_emplace(clip.get());
  Buffers& b = it->second;
  if (!added && b.clip.expired()) {  // a dead clip's address, reused: its buffers are idle
    for (ALuint id : {b.mono, b.stereo})
      if (id) alDeleteBuffers(1, &id);
    b = {};
  }
  b.clip = clip;
  ALuint& id = spatial ? b.mono : b.stereo;
  if (id) return id;
  // OpenAL places only mono sounds; the plain path takes stereo so both ears get the samples.
  const AudioClip& c = *clip;
  std::vector<float> data;
  const std::vector<float>* samples = &c.samples;
  if (spatial && c.channels == 2) {
    data.resize(c.samples.size() / 2);
    // The two channels are averaged, not summed, so the result stays in range: 0.8 and 0.2 give
    // 0.5.
    for (size_t i = 0; i < data.size(); ++i) data[i] = 0.5f * (c.samples[2 * i] + c.samples[2 * i + 1]);
    samples = &data;
  } else if (!spatial && c.channels == 1) {
    data.resize(c.samples.size() * 2);
    for (size_t i = 0; i < c.samples.size(); ++i) data[2 * i] = data[2 * i + 1] = c.samples[i];
    samples = &data;
  }
  alGetError();
  alGenBuffers(1, &id);
  // OpenAL copies the samples during this call, so the temporary data may go when the function
  // returns. The size is in bytes: 1000 stereo frames are 2000 floats, or 8000 bytes.
  alBufferData(id, spatial ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, samples->data(),
               ALsizei(samples->size() * sizeof(float)), c.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    engine_.log().Warningf("Audio: cannot play the clip {}", c.name);
    if (id) alDeleteBuffers(1, &id);
    // id refers to the cache entry, so zeroing it makes the next play try again instead of using a
    // deleted buffer.
    id = 0;
  }
  // The sweep cannot remove the entry just added, since the caller still holds the clip, and
  // erasing others from an unordered_map leaves the id reference valid.
  if (added && buffers_.size() >= sweepAt_) DropStaleBuffers();
  return id;
}

void AudioSystem::DropStaleBuffers() {
  std::erase_if(buffers_, [](const auto& entry) {
    const Buffers& b = entry.second;
    if (!b.clip.expired()) return false;
    for (ALuint id : {b.mono, b.stereo})
      if (id) alDeleteBuffers(1, &id);
    return true;
  });
  // The next sweep waits until the map has doubled, which keeps the cost per new clip low: 100
  // entries left means a sweep at 200, 10 left means one at 64.
  sweepAt_ = std::max<size_t>(64, buffers_.size() * 2);
}

// Reverb -------------------------------------------------------------------------------------

void AudioSystem::SetReverb(bool on, const ReverbSettings& settings) {
  // Both values are stored before any early return, so the getters report what was asked for even
  // when the device cannot do it. Switching off needs no OpenAL call here: Apply takes each voice
  // off the slot at the next update.
  reverbOn_ = on;
  reverb_ = settings;
  if (!on || !Begin()) return;
  if (!device_->hasEffects() || !EfxApi().ok()) {
    if (!warnedReverb_) engine_.log().Warning("Audio: no reverb on this device");
    warnedReverb_ = true;
    return;
  }
  LoadReverb();
}

// The effect and slot are made once and reused, so later calls only change their settings. The
// type has to be set before the parameters, which exist only on a reverb effect.
void AudioSystem::LoadReverb() {
  const Efx& efx = EfxApi();
  if (!effect_) {
    efx.genEffects(1, &effect_);
    efx.effecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
  }
  if (!slot_) efx.genSlots(1, &slot_);
  const ReverbSettings& r = reverb_;
  // Values are forced into OpenAL's range, since it rejects one outside and would keep the
  // previous setting. NaN and infinities become the lower limit.
  auto set = [&](ALenum p, float v, float lo, float hi) { efx.effectf(effect_, p, std::isfinite(v) ? std::clamp(v, lo, hi) : lo); };
  set(AL_REVERB_DENSITY, r.density, AL_REVERB_MIN_DENSITY, AL_REVERB_MAX_DENSITY);
  set(AL_REVERB_DIFFUSION, r.diffusion, AL_REVERB_MIN_DIFFUSION, AL_REVERB_MAX_DIFFUSION);
  set(AL_REVERB_GAIN, r.gain, AL_REVERB_MIN_GAIN, AL_REVERB_MAX_GAIN);
  set(AL_REVERB_GAINHF, r.gainHF, AL_REVERB_MIN_GAINHF, AL_REVERB_MAX_GAINHF);
  set(AL_REVERB_DECAY_TIME, r.decayTime, AL_REVERB_MIN_DECAY_TIME, AL_REVERB_MAX_DECAY_TIME);
  set(AL_REVERB_DECAY_HFRATIO, r.decayHFRatio, AL_REVERB_MIN_DECAY_HFRATIO, AL_REVERB_MAX_DECAY_HFRATIO);
  set(AL_REVERB_REFLECTIONS_GAIN, r.reflectionsGain, AL_REVERB_MIN_REFLECTIONS_GAIN, AL_REVERB_MAX_REFLECTIONS_GAIN);
  set(AL_REVERB_REFLECTIONS_DELAY, r.reflectionsDelay, AL_REVERB_MIN_REFLECTIONS_DELAY, AL_REVERB_MAX_REFLECTIONS_DELAY);
  set(AL_REVERB_LATE_REVERB_GAIN, r.lateReverbGain, AL_REVERB_MIN_LATE_REVERB_GAIN, AL_REVERB_MAX_LATE_REVERB_GAIN);
  set(AL_REVERB_LATE_REVERB_DELAY, r.lateReverbDelay, AL_REVERB_MIN_LATE_REVERB_DELAY, AL_REVERB_MAX_LATE_REVERB_DELAY);
  set(AL_REVERB_AIR_ABSORPTION_GAINHF, r.airAbsorptionGainHF, AL_REVERB_MIN_AIR_ABSORPTION_GAINHF,
      AL_REVERB_MAX_AIR_ABSORPTION_GAINHF);
  efx.effecti(effect_, AL_REVERB_DECAY_HFLIMIT, r.decayHFLimit ? AL_TRUE : AL_FALSE);
  // This must come after all the settings: a change to the effect is not heard until it is
  // attached again.
  efx.sloti(slot_, AL_EFFECTSLOT_EFFECT, ALint(effect_));  // the slot copies the effect as it is now
}

// Mixing -------------------------------------------------------------------------------------

void AudioSystem::Mix(float* out, int frames) {
  if (frames <= 0) return;
  UpdateVoices();
  device_->Render(out, frames);
  // Both channels of each frame are covered, hence 2 * frames. Loud mixes can pass ±1 and are cut
  // there; a non-finite sample becomes silence.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.0f, 1.0f) : 0.0f;
  UpdateVoices();  // what ended in this stretch is over now
}

void AudioSystem::EndFrame() {
  UpdateVoices();
  // The device is asked on frames without voices too, so it is told of all the time that passes.
  // It goes by unscaled time, so slowed or stopped game time does not stretch the clips.
  int frames = device_->FramesWanted(engine_.time().unscaledDeltaTime());
  if (frames <= 0 || voices_.empty() || !device_->rendersOnDemand()) return;
  scratch_.resize(size_t(frames) * 2);
  device_->Render(scratch_.data(), frames);
  // Rendering moved the voices on, so clips that ended in this stretch are reported in this frame,
  // not the next.
  UpdateVoices();
}

}  // namespace tv
