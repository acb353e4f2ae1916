#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "platform/audio/OpenAl.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tv {

using namespace openal;  // OpenAL by its usual names, through the table loaded on first use

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// OpenAL reads its settings on its first call: keep it from printing its own errors (ours go to
// the log) unless whoever runs the game asked for them. The same for the ALSA library OpenAL
// loads, which reports a missing sound card on its own in several lines.
void QuietOpenAl() {
  static bool done = [] {
    if (std::getenv("ALSOFT_LOGLEVEL")) return true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // Left loaded: OpenAL opens this same copy, so the handler holds for it.
    if (void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL)) {
      using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
      using SetHandler = int (*)(Handler);
      if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
    }
    return true;
  }();
  (void)done;
}

struct Loopback {
  LPALCLOOPBACKOPENDEVICESOFT open = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT supported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
};

const Loopback& LoopbackApi() {
  static Loopback api = [] {
    Loopback a;
    QuietOpenAl();
    if (!openal::Load()) return a;  // no library: no loopback device, so no context
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return a;
    a.open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    a.supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    a.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!a.open || !a.supported || !a.render) a = {};
    return a;
  }();
  return api;
}

class SoundCard final : public AudioDevice {
 public:
  explicit SoundCard(ALCdevice* device) {
    const char* n = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (!n) n = alcGetString(device, ALC_DEVICE_SPECIFIER);
    name_ = n ? n : "sound card";
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    CreateContext(device, false, rate > 0 ? rate : 48000);
  }
  const char* name() const override { return name_.c_str(); }

 private:
  std::string name_;
};

}  // namespace

AudioDevice::~AudioDevice() {
  if (context_) {
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void AudioDevice::CreateContext(ALCdevice* device, bool loopback, int rate) {
  device_ = device;
  loopback_ = loopback;
  rate_ = rate;
  if (!device_) return;
  // One effect send a source (the reverb); a loopback renders float stereo at `rate` without
  // head-related filtering or the output limiter, so what a test reads is what was mixed.
  ALCint attrs[16];
  int n = 0;
  attrs[n++] = ALC_MAX_AUXILIARY_SENDS;
  attrs[n++] = 1;
  if (loopback) {
    for (ALCint v : {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, rate,
                     ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE})
      attrs[n++] = v;
  }
  attrs[n] = 0;
  context_ = alcCreateContext(device_, attrs);
  if (!context_) return;
  effects_ = alcIsExtensionPresent(device_, "ALC_EXT_EFX") == ALC_TRUE;
}

bool AudioDevice::MakeCurrent() {
  if (!Ready()) return false;
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  return true;
}

void AudioDevice::Render(float* stereo, int frames) {
  if (frames <= 0) return;
  if (!loopback_ || !context_) {
    std::fill(stereo, stereo + 2 * size_t(frames), 0.0f);
    return;
  }
  LoopbackApi().render(device_, stereo, frames);
}

LoopbackAudioDevice::LoopbackAudioDevice(int rate) {
  rate_ = rate > 0 ? rate : 48000;
  Open();
}

void LoopbackAudioDevice::Open() {
  const Loopback& api = LoopbackApi();
  ALCdevice* d = api.open ? api.open(nullptr) : nullptr;
  if (d && !api.supported(d, rate_, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(d);
    d = nullptr;
  }
  CreateContext(d, true, rate_);
}

bool NullAudioDevice::Ready() {
  if (!tried_) {
    tried_ = true;
    Open();
  }
  return context_ != nullptr;
}

int NullAudioDevice::FramesWanted(double seconds) {
  owed_ += std::clamp(seconds, 0.0, 1.0) * sampleRate();
  int n = int(owed_);
  owed_ -= n;
  return n;
}

std::unique_ptr<AudioDevice> OpenSoundCard(const char* deviceName, std::string& error) {
  QuietOpenAl();
  if (std::string why; !openal::Load(&why)) {
    error = "OpenAL is missing: " + why;
    return nullptr;
  }
  ALCdevice* d = alcOpenDevice(deviceName);
  if (!d) {
    error = deviceName ? std::string("cannot open '") + deviceName + "'" : "no default device";
    return nullptr;
  }
  auto card = std::make_unique<SoundCard>(d);
  if (!card->ok()) {
    error = "no context on the device";
    return nullptr;
  }
  return card;
}

}  // namespace tv
