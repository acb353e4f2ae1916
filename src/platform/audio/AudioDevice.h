#pragma once
// Where the sources are mixed: an OpenAL device and its context. A sound card's device mixes on
// OpenAL's own thread, so a long frame never starves it; a loopback device mixes only when asked,
// on the caller's thread, which makes its output exact and repeatable (tests read it; the silent
// output renders it at the real rate and drops it, so clips still end on time).
#include <memory>
#include <string>

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace tv {

class AudioDevice {
 public:
  virtual ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  int sampleRate() const { return rate_; }
  virtual const char* name() const = 0;
  // False when OpenAL could not give a context: nothing is heard and clips end at once.
  bool ok() { return Ready(); }
  // The reverb (OpenAL's effects extension) is available.
  bool hasEffects() { return Ready() && effects_; }
  // A context exists already (a device that opens on first use may not have one yet).
  bool opened() const { return context_ != nullptr; }

  // For devices that mix on demand: how many frames to mix now, `seconds` after the last call
  // (0 for a sound card, which takes what it needs itself, and for a loopback a test drives).
  virtual int FramesWanted(double seconds) { return 0; }
  virtual bool rendersOnDemand() const { return false; }
  // Mixes `frames` stereo float frames into `stereo` (loopback only; zeros otherwise).
  void Render(float* stereo, int frames);

  // Makes this device's context the one OpenAL calls go to. False when there is none.
  bool MakeCurrent();

 protected:
  AudioDevice() = default;
  void CreateContext(ALCdevice* device, bool loopback, int rate);
  // True when there is a context; a device that opens on first use opens here.
  virtual bool Ready() { return context_ != nullptr; }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  int rate_ = 48000;
  bool loopback_ = false;
  bool effects_ = false;
};

// Mixes when Render is called, at `rate`, 32-bit float stereo.
class LoopbackAudioDevice : public AudioDevice {
 public:
  explicit LoopbackAudioDevice(int rate = 48000);
  const char* name() const override { return "loopback"; }
  bool rendersOnDemand() const override { return true; }

 protected:
  struct Deferred {};
  LoopbackAudioDevice(int rate, Deferred) { rate_ = rate > 0 ? rate : 48000; }
  void Open();
};

// The silent output: a loopback device the audio system renders at the real rate and drops.
// OpenAL's context is made when the first sound starts, not at boot: creating it costs several
// milliseconds, and a headless run often plays nothing.
class NullAudioDevice final : public LoopbackAudioDevice {
 public:
  explicit NullAudioDevice(int rate = 48000) : LoopbackAudioDevice(rate, Deferred{}) {}
  const char* name() const override { return "silent"; }
  int FramesWanted(double seconds) override;

 protected:
  bool Ready() override;

 private:
  double owed_ = 0;
  bool tried_ = false;
};

// A sound card through OpenAL (`deviceName` null: the default one); null, with `error` set,
// when none opens.
std::unique_ptr<AudioDevice> OpenSoundCard(const char* deviceName, std::string& error);

}  // namespace tv
