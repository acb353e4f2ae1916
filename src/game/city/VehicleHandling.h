#pragma once
// The handling each driving mode writes over the spawned car's controller, right after the
// spawn. The mode controllers (city, stunts, parking) keep the controller in `car_Controller`,
// call their variant from their `UpdateVehicle_Physics` with the current car's record (its
// `TopSpeed` and `Breakes`), then start `CinematicCamSettings` with 1 s on their vehicle camera.
#include "game/data/VehicleData.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Ref.h"

namespace tv {

class GameObject;
class Log;
class VehicleController;
class VehicleCamera;

namespace game {

class VehicleHandling {
 public:
  // City: all-wheel drive, the record's top speed, only the record's aid.
  static void UpdateVehicle_Physics_City(VehicleController& car, const VehicleData& record);
  // Parking: front-wheel drive, 250 N·m, 40 km/h for every car, anti-lock braking plus the
  // record's aid.
  static void UpdateVehicle_Physics_Parking(VehicleController& car, const VehicleData& record);
  // Stunts: guards its inputs. No car or no controller: nothing, null. No record (null): the
  // warning, 200 km/h and no aids. Otherwise the record's speed and aid beside the model's own.
  static VehicleController* UpdateVehicle_Physics_Stunts(GameObject* currentPlayer, const VehicleData* record,
                                                         Log& log);
  // Cinematic-camera step: camera mode 4, wait `time` s of game time, occlusion culling off.
  static Task CinematicCamSettings(Ref<VehicleCamera> camera, float time);

 private:
  static void ApplyBreakes(VehicleController& car, Breaking breakes, bool otherSwitchesAllOff);
};

}  // namespace game
}  // namespace tv
