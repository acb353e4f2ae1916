#pragma once
// A place with its own acoustics: while this object is shown, the mixer's reverb is on with
// its settings. EnableReverbZone shows it while the player's car is inside.
#include "platform/core/Component.h"

namespace tv {

class Engine;

class AudioReverbZone : public Component {
 public:
  float decayTime = 2.8f;  // s: an underpass
  float wetGain = 0.5f;    // 0..1
  void OnEnable() override;
  void OnDisable() override;
  void RegisterOperations() override {
    Field("decayTime", &AudioReverbZone::decayTime);
    Field("wetGain", &AudioReverbZone::wetGain);
  }
};

// The one place the city switches the mixer's reverb (an underpass preset with the zone's decay
// and wet level); CityReverbOn tells whether a zone holds it on.
void SwitchCityReverb(Engine& engine, bool on, float decayTime, float wetGain);
bool CityReverbOn();

}  // namespace tv
