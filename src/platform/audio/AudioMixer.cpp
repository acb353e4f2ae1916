/*
 * Keeps one decibel level per group and turns it into linear gain. SetFloat only stores a level;
 * GroupGain works the gain out at each call, so a change counts from the next read.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

namespace tv {

AudioMixer::AudioMixer()
    : parameters_{{"GeneralVol", AudioGroup::Master}, {"MusicVol", AudioGroup::Music}, {"SfxVol", AudioGroup::Effects},
                  {"DrivingVol", AudioGroup::Engine}},
      db_{{AudioGroup::Master, 0}, {AudioGroup::Music, 0}, {AudioGroup::Effects, 0}, {AudioGroup::Engine, 0}} {}

bool AudioMixer::SetFloat(std::string_view parameter, float db) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end() || std::isnan(db)) return false;
  db_[it->second] = std::max(db, kFloorDb);  // 20·log10(0) = -inf lands on the floor
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& db) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  db = db_.at(it->second);
  return true;
}

float AudioMixer::DbToGain(float db) { return db <= kFloorDb ? 0.0f : std::pow(10.0f, db / 20.0f); }

// Gains multiply where decibels add: Master at -6 and Music at -20 give 0.501 * 0.1, about 0.05.
// Master is returned alone so it is not counted twice.
float AudioMixer::GroupGain(AudioGroup g) const {
  float master = DbToGain(db_.at(AudioGroup::Master));
  return g == AudioGroup::Master ? master : master * DbToGain(db_.at(g));
}

}  // namespace tv
