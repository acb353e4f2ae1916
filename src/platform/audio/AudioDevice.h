#pragma once
// Where mixed sound goes: 32-bit float stereo frames. SdlAudioDevice queues them to the sound
// card; NullAudioDevice drops them, but still takes them at the real rate so clips end on time.
#include <memory>
#include <string>

namespace tv {

class Log;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual int sampleRate() const = 0;
  virtual const char* name() const = 0;
  // How many frames to mix now, `seconds` after the last call.
  virtual int FramesWanted(double seconds) = 0;
  virtual void Submit(const float* stereo, int frames) = 0;
};

class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(int rate = 48000) : rate_(rate) {}
  int sampleRate() const override { return rate_; }
  const char* name() const override { return "silent"; }
  int FramesWanted(double seconds) override;
  void Submit(const float*, int) override {}

 private:
  int rate_;
  double owed_ = 0;
};

// The sound card through SDL; null (and `error` set) when there is none.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string& error);

}  // namespace tv
