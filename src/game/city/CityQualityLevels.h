#pragma once
// The city's share of each graphics quality level: how far the player's camera draws, so a
// slow machine draws the blocks around the car and not the far side of town. Levels below 2 also
// hide the controller's costly scenery through its low-end mode (adaptive quality asks for it).
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Camera;

class CityQualityLevels : public Component {
 public:
  // Metres the camera draws, by quality level from 0 up; a level past the end takes the last.
  std::vector<float> drawDistance{90, 130, 180, 260, 400, 1000};
  Ref<Camera> PlayerCamera;  // the camera drawn (null: the one tagged "MainCamera")
  int appliedLevel = -1;     // the level last applied; -1 before the first

  // Before the frame is drawn, so a level changed during the frame shows in it.
  void OnLateFrame() override;
  void RegisterOperations() override;
  void Apply(int level);
};

}  // namespace tv
