#pragma once
// A bay's occupancy record: which corner, front and back triggers hold the player's car. Kept
// up to date for the bay; completion does not read it.
#include "platform/core/Component.h"

namespace tv {

class Parking_Missions_Manager;

class ParkingManager : public Component {
 public:
  Ref<Parking_Missions_Manager> manager;
  bool t1 = false, t2 = false, t3 = false, t0 = false;  // corners 2, 3, 4, 1
  bool tFront = false, tBack = false;
  int CollisionScore0 = 3, CollisionScore1 = 2, CollisionScore2 = 1, CollisionScore3 = 0;
  bool isFinish = false, FinisheD = false;

  void RegisterOperations() override;
  // The flag of corner 1..4; other numbers name no corner (null).
  bool* Corner(int tNum);
};

}  // namespace tv
