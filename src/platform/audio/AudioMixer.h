#pragma once
// The mixer: output groups (Master, Music, Effects, Engine) whose volumes are exposed as named
// parameters in decibels. Every group plays through Master.
#include <map>
#include <string>
#include <string_view>

namespace tv {

enum class AudioGroup { Master, Music, Effects, Engine };

class AudioMixer {
 public:
  static constexpr float kFloorDb = -80;  // at or below: silent

  AudioMixer();
  // The exposed parameters: "GeneralVol" (Master), "MusicVol", "SfxVol" (Effects), "DrivingVol"
  // (Engine). False for an unknown name or a NaN; minus infinity is taken as the floor.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;

  // Linear gain of a group including Master.
  float GroupGain(AudioGroup group) const;
  static float DbToGain(float db);

 private:
  std::map<std::string, AudioGroup, std::less<>> parameters_;
  std::map<AudioGroup, float> db_;
};

}  // namespace tv
