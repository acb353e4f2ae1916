#pragma once
// Graphics quality levels 0..5 (the settings panel offers High = 5, Medium = 3, Low = 1). A
// level sets shadows, multisampling and resolution scale; each can then be changed on its own.
#include <array>
#include <string_view>

namespace tv {

struct QualityLevel {
  const char* name;
  bool shadows;
  int shadowResolution;   // texels along a side of the shadow map
  bool softShadows;       // 3x3 filtered lookups instead of one
  int antiAliasing;       // multisample count: 0, 2, 4 or 8
  float resolutionScale;  // the 3D view renders at this fraction of the window, UI at full size
  float shadowDistance;   // metres from the camera that shadows cover
  bool pixelLighting;     // light and highlights per pixel; otherwise per vertex, without highlights
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr int kHigh = 5, kMedium = 3, kLow = 1;
  static const std::array<QualityLevel, kLevelCount>& Levels();

  int level() const { return level_; }
  // Out-of-range levels are clamped. `applyExpensiveChanges` false keeps the current
  // multisampling (changing it rebuilds render targets) until the next level change with true.
  void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  std::string_view levelName() const { return Levels()[level_].name; }

  bool shadows = true;
  int shadowResolution = 2048;
  bool softShadows = true;
  int antiAliasing = 4;  // 0, 2, 4 or 8; other values round down to one of these
  float resolutionScale = 1;
  float shadowDistance = 60;
  bool pixelLighting = true;

  void SetAntiAliasing(int samples);
  void SetResolutionScale(float scale);

  // The most detailed level-of-detail index the current level allows (0 = the full model), kept
  // per level like the level's other settings.
  int maximumLODLevel() const { return maximumLodLevels_[level_]; }
  void SetMaximumLODLevel(int index) { maximumLodLevels_[level_] = index < 0 ? 0 : index; }

 private:
  int level_ = kHigh;
  std::array<int, kLevelCount> maximumLodLevels_{};
};

}  // namespace tv
