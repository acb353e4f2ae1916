/*
 * Holds the table of quality presets and copies a chosen row into the live settings, which can
 * then be changed one by one. Resolution scale and sample count pass through their setters, so
 * presets and direct calls obey the same limits.
 */
#include "platform/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace tv {

const std::array<QualityLevel, QualitySettings::kLevelCount>& QualitySettings::Levels() {
  static const std::array<QualityLevel, kLevelCount> levels{{
      {"Very Low", false, 512, false, 0, 0.5f, 30, false},
      {"Low", false, 1024, false, 0, 0.75f, 40, false},
      {"Medium Low", true, 1024, false, 0, 1, 40, true},
      {"Medium", true, 1024, false, 2, 1, 50, true},
      {"Medium High", true, 2048, true, 2, 1, 60, true},
      {"High", true, 2048, true, 4, 1, 60, true},
  }};
  return levels;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  level_ = std::clamp(level, 0, kLevelCount - 1);
  const QualityLevel& q = Levels()[level_];
  shadows = q.shadows;
  shadowResolution = q.shadowResolution;
  softShadows = q.softShadows;
  shadowDistance = q.shadowDistance;
  pixelLighting = q.pixelLighting;
  SetResolutionScale(q.resolutionScale);
  if (applyExpensiveChanges) SetAntiAliasing(q.antiAliasing);
}

void QualitySettings::SetAntiAliasing(int samples) {
  // Rounds down: 6 samples give 4, and 1 gives 0.
  antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

void QualitySettings::SetResolutionScale(float scale) {
  // NaN is tested first because std::clamp would return it unchanged.
  resolutionScale = std::isnan(scale) ? 1 : std::clamp(scale, 0.25f, 1.0f);
}

}  // namespace tv
