#pragma once
// One parking mission: where the player's car starts, what the mission pays, and the arrow that
// points at its bay. Spawns the car when its mission is shown.
#include "platform/core/Component.h"

namespace tv {

class ParkingMission_Handler : public Component {
 public:
  inline static Ref<ParkingMission_Handler> instance;

  Ref<Transform> MissionStartPosition;
  Ref<GameObject> Arrow_3D;
  int MissionCompleteReward_Cash = 0;
  int MissionCompleteReward_Diamond = 0;

  void OnStart() override;
  void RegisterOperations() override;

  void InstantiatePlayer();
};

}  // namespace tv
