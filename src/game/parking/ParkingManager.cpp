/*
 * Turns a corner number into a pointer to that corner's flag in the bay's record, so that
 * ParkingTrigger can set and clear a flag without knowing the fields.
 */
#include "game/parking/ParkingManager.h"

#include "game/parking/Parking_Missions_Manager.h"
#include "platform/core/GameObject.h"

namespace tv {

void ParkingManager::RegisterOperations() {
  Field("manager", &ParkingManager::manager);
  Field("t1", &ParkingManager::t1);
  Field("t2", &ParkingManager::t2);
  Field("t3", &ParkingManager::t3);
  Field("t0", &ParkingManager::t0);
  Field("tFront", &ParkingManager::tFront);
  Field("tBack", &ParkingManager::tBack);
  Field("CollisionScore0", &ParkingManager::CollisionScore0);
  Field("CollisionScore1", &ParkingManager::CollisionScore1);
  Field("CollisionScore2", &ParkingManager::CollisionScore2);
  Field("CollisionScore3", &ParkingManager::CollisionScore3);
  Field("isFinish", &ParkingManager::isFinish);
  Field("FinisheD", &ParkingManager::FinisheD);
}

bool* ParkingManager::Corner(int tNum) {
  switch (tNum) {
    // Corners count from 1 but the flags from 0, so corner 1 is t0 and corner 4 is t3. The pointer
    // leads into this component and must not outlive it.
    case 1: return &t0;
    case 2: return &t1;
    case 3: return &t2;
    case 4: return &t3;
    default: return nullptr;
  }
}

}  // namespace tv
