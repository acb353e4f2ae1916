/*
 * Turns the enabling and disabling of zones into mixer reverb changes, all passing through one
 * process-wide flag.
 */
#include "game/city/AudioReverbZone.h"

#include "platform/core/GameObject.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace tv {

namespace {
bool g_reverbOn = false;
}

void SwitchCityReverb(Engine& engine, bool on, float decayTime, float wetGain) {
  // A request for the state already held ends here, so new decay or gain values take effect only
  // on a change from off to on.
  if (g_reverbOn == on) return;
  g_reverbOn = on;
  engine.log().Infof("Reverb zone {} (decay {:.1f} s, wet {:.2f})", on ? "entered" : "left", decayTime, wetGain);
  if (auto* audio = engine.Get<AudioSystem>()) {
    ReverbSettings settings = ReverbSettings::Tunnel();
    settings.decayTime = decayTime;
    settings.gain = wetGain;
    audio->SetReverb(on, settings);
  }
}

bool CityReverbOn() { return g_reverbOn; }

void AudioReverbZone::OnEnable() { SwitchCityReverb(engine(), true, decayTime, wetGain); }
void AudioReverbZone::OnDisable() { SwitchCityReverb(engine(), false, decayTime, wetGain); }

}  // namespace tv
