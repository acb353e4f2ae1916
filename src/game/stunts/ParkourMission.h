#pragma once
// One stunt course: its two start points, its reward, its ordered checkpoints and its failure
// trigger. It spawns the player's car, keeps the checkpoint progress and puts the car back at
// the last checkpoint passed on a retry.
#include <vector>

#include "game/stunts/CheckPoint_Stunts.h"
#include "game/stunts/StuntsLevelFailed_Trigger.h"
#include "platform/core/Component.h"

namespace tv {

class ParkourMission : public Component {
 public:
  inline static Ref<ParkourMission> instance;

  Ref<Transform> MissionStartPosition;     // where the car is spawned
  Ref<Transform> MissionStartPositionSec;  // where a retry before the first checkpoint puts it
  int MissionCompleteReward_Cash = 0;
  int MissionCompleteReward_Diamond = 0;
  std::vector<Ref<CheckPoint_Stunts>> CheckPoints;  // in driving order
  Ref<StuntsLevelFailed_Trigger> levelFailTrigger;  // the trigger re-armed after a retry
  int lastCheckpointReachedIndex = -1;
  int nextCheckpointIndex = 0;

  void RegisterOperations() override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void SetupInitialPlayer();
  bool RegisterCheckpointPass(int index);
  Transform* GetRespawnPointTransform();
  void RespawnPlayerAtLastCheckpoint();
  void ResetCheckpointsVisuals();
};

}  // namespace tv
