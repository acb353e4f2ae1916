#pragma once
// A reverb's shape, in the units of OpenAL's standard reverb effect. The presets are places the
// player drives through; a zone switches one on with AudioSystem::SetReverb.
namespace tv {

struct ReverbSettings {
  float density = 1;                // 0..1: how thick the late reverb is
  float diffusion = 1;              // 0..1: how smeared the echoes are
  float gain = 0.32f;               // 0..1: the whole wet level
  float gainHF = 0.89f;             // 0..1: high-frequency damping of the wet sound
  float decayTime = 1.49f;          // 0.1..20 s: the tail's length
  float decayHFRatio = 0.83f;       // 0.1..2: high-frequency decay against the rest
  float reflectionsGain = 0.05f;    // 0..3.16: the early echoes
  float reflectionsDelay = 0.007f;  // 0..0.3 s
  float lateReverbGain = 1.26f;     // 0..10
  float lateReverbDelay = 0.011f;   // 0..0.1 s
  float airAbsorptionGainHF = 0.994f;
  bool decayHFLimit = true;

  static ReverbSettings City();        // open streets between buildings: short and light
  static ReverbSettings Tunnel();      // a road tunnel or underpass: long and dense
  static ReverbSettings ParkingLot();  // a covered car park
};

}  // namespace tv
