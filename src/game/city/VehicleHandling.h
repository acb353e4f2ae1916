#pragma once
// The handling each driving mode writes over the spawned car's controller, right after the
// spawn. The mode controllers (city, stunts, parking) keep the controller in `car_Controller`,
// call their variant from their `UpdateVehicle_Physics` with the current car record's two
// fields, then start `CinematicCamSettings` with 1 s on their vehicle camera.
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace tv {

class GameObject;
class Log;
class VehicleController;
class VehicleCamera;

namespace game {

// The two fields of the car's record the set-up reads.
struct HandlingRecord {
  int TopSpeed = 0;  // km/h
  int Breakes = 0;   // `Breaking`: ABS = 0, TCS = 1, ESP = 2
};

class VehicleHandling {
 public:
  // City: all-wheel drive, the record's top speed, only the record's aid.
  static void UpdateVehicle_Physics_City(VehicleController& car, const HandlingRecord& record);
  // Parking: front-wheel drive, 250 N·m, 40 km/h for every car, anti-lock braking plus the
  // record's aid.
  static void UpdateVehicle_Physics_Parking(VehicleController& car, const HandlingRecord& record);
  // Stunts: guards its inputs. No car or no controller: nothing, null. No record (null): the
  // warning, 200 km/h and no aids. Otherwise the record's speed and aid beside the model's own.
  static VehicleController* UpdateVehicle_Physics_Stunts(GameObject* currentPlayer, const HandlingRecord* record,
                                                         Log& log);
  // Cinematic-camera step: camera mode 4, wait `time` s of game time, occlusion culling off.
  static Task CinematicCamSettings(Ref<VehicleCamera> camera, float time);

 private:
  static void ApplyBreakes(VehicleController& car, int breakes, bool otherSwitchesAllOff);
};

}  // namespace game
}  // namespace tv
