/*
 * Overwrites a car controller's engine, brake and driving-aid settings for the mode being played.
 * City and parking take one set of base values and put their own on top; stunts writes the same
 * base values itself and copes with a missing car or record. In city and parking the record's aid
 * goes on last, after the mode has reset the aids.
 */
#include "game/city/VehicleHandling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace tv::game {

namespace {

// Values every mode shares.
void Common(VehicleController& car) {
  car.useDamage = false;
  car.maxEngineTorqueAtRPM = 4500;
  car.brakeTorque = 4000;
  car.downForce = 100;
  car.maxEngineRPM = 7000;
  car.steeringWheelAngleMultiplier = 2;
}

}  // namespace

// Adds one aid to those already on: 1 turns on TCS and leaves ABS as it was. A number outside 0 to
// 2 adds none, and with the flag set clears all three.
void VehicleHandling::ApplyBreakes(VehicleController& car, int breakes, bool otherSwitchesAllOff) {
  // Only the named aid is switched on; nothing is switched off except by the stunt rule.
  switch (breakes) {
    case 0: car.ABS = true; break;
    case 1: car.TCS = true; break;
    case 2: car.ESP = true; break;
    default:
      if (otherSwitchesAllOff) car.ABS = car.TCS = car.ESP = false;
      break;
  }
}

void VehicleHandling::UpdateVehicle_Physics_City(VehicleController& car, const HandlingRecord& record) {
  Common(car);
  car.driveType = DriveType::AWD;
  car.maxEngineTorque = 1000;
  car.maxSpeed = float(record.TopSpeed);
  car.minEngineRPM = 2000;
  // Must come before the call below, or it would wipe the record's aid.
  car.ABS = car.TCS = car.ESP = false;
  ApplyBreakes(car, record.Breakes, false);
}

void VehicleHandling::UpdateVehicle_Physics_Parking(VehicleController& car, const HandlingRecord& record) {
  Common(car);
  car.driveType = DriveType::FWD;
  car.maxEngineTorque = 250;
  car.maxSpeed = 40;
  car.minEngineRPM = 1000;
  // ABS stays on whatever the record says: aid 1 gives ABS and TCS, aid 0 gives ABS alone.
  car.ABS = true;
  car.TCS = car.ESP = false;
  ApplyBreakes(car, record.Breakes, false);
}

VehicleController* VehicleHandling::UpdateVehicle_Physics_Stunts(GameObject* currentPlayer, const HandlingRecord* record,
                                                                 Log& log) {
  if (!currentPlayer) return nullptr;
  auto* car = currentPlayer->GetComponent<VehicleController>();
  if (!car) return nullptr;
  car->useDamage = false;
  car->driveType = DriveType::AWD;
  car->maxEngineTorque = 1000;
  car->maxEngineTorqueAtRPM = 4500;
  car->brakeTorque = 4000;
  if (record) {
    car->maxSpeed = float(record->TopSpeed);
    // The aids are not cleared beforehand here, so those the car came with stay on beside the
    // record's.
    ApplyBreakes(*car, record->Breakes, true);
  } else {
    log.Warning("VehicleDataManager or its data not found. Using default speed/brakes.");
    car->ABS = car->TCS = car->ESP = false;
    car->maxSpeed = 200;
  }
  car->downForce = 100;
  car->minEngineRPM = 2000;
  car->maxEngineRPM = 7000;
  car->steeringWheelAngleMultiplier = 2;
  return car;
}

Task VehicleHandling::CinematicCamSettings(Ref<VehicleCamera> camera, float time) {
  if (!camera) co_return;
  camera->ChangeCamera(VehicleCamera::CINEMATIC);
  co_await WaitSeconds(time);
  // The camera may be destroyed during the wait, so the reference is tested again.
  if (camera) camera->useOcclusionCulling = false;
}

}  // namespace tv::game
