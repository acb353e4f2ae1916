/*
 * Copies OpenAL's stock EFX reverb presets into ReverbSettings through one shared converter.
 */
#include "platform/audio/ReverbSettings.h"

#include <AL/efx-presets.h>

namespace tv {

namespace {
// Takes just the fields the standard reverb effect has; the preset's echo, modulation, panning and
// low-frequency values are dropped.
ReverbSettings From(const EFXEAXREVERBPROPERTIES& p) {
  ReverbSettings r;
  r.density = p.flDensity;
  r.diffusion = p.flDiffusion;
  r.gain = p.flGain;
  r.gainHF = p.flGainHF;
  r.decayTime = p.flDecayTime;
  r.decayHFRatio = p.flDecayHFRatio;
  r.reflectionsGain = p.flReflectionsGain;
  r.reflectionsDelay = p.flReflectionsDelay;
  r.lateReverbGain = p.flLateReverbGain;
  r.lateReverbDelay = p.flLateReverbDelay;
  r.airAbsorptionGainHF = p.flAirAbsorptionGainHF;
  // The preset stores this flag as an int, so nonzero means true.
  r.decayHFLimit = p.iDecayHFLimit != 0;
  return r;
}
}  // namespace

ReverbSettings ReverbSettings::City() { return From(EFX_REVERB_PRESET_CITY); }
ReverbSettings ReverbSettings::Tunnel() { return From(EFX_REVERB_PRESET_DRIVING_TUNNEL); }
ReverbSettings ReverbSettings::ParkingLot() { return From(EFX_REVERB_PRESET_PARKINGLOT); }

}  // namespace tv
