#include "platform/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>

namespace tv {

int NullAudioDevice::FramesWanted(double seconds) {
  owed_ += std::clamp(seconds, 0.0, 1.0) * rate_;
  int n = int(owed_);
  owed_ -= n;
  return n;
}

namespace {

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(SDL_AudioDeviceID id, int rate) : id_(id), rate_(rate) { SDL_PauseAudioDevice(id_, 0); }
  ~SdlAudioDevice() override {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  int sampleRate() const override { return rate_; }
  const char* name() const override { return "SDL"; }
  // Keeps about 60 ms queued: enough to ride out a slow frame, short enough to feel immediate.
  int FramesWanted(double) override {
    int queued = int(SDL_GetQueuedAudioSize(id_) / (2 * sizeof(float)));
    return std::max(0, rate_ * 6 / 100 - queued);
  }
  void Submit(const float* stereo, int frames) override {
    if (frames > 0) SDL_QueueAudio(id_, stereo, Uint32(frames * 2 * sizeof(float)));
  }

 private:
  SDL_AudioDeviceID id_;
  int rate_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<SdlAudioDevice>(id, have.freq);
}

}  // namespace tv
