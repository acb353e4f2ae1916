#pragma once
// The drivable car: engine with a torque curve and an automatic gearbox, brakes and handbrake,
// the three driving aids, downforce, a speed limit and raycast wheels, on the Rigidbody of its
// object. Settings are plain fields (the handling set-up writes them directly).
//
// Each physics step: inputs (player axes, or the AI driver's values) -> engine and gearbox ->
// per wheel: suspension ray, spin and tyre forces with anti-lock braking and traction control
// -> stability control -> downforce and drag. Every frame: wheel models, steering wheel, the
// dashboard label and the engine pitch.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

class AudioSource;
class Rigidbody;
class Text;

enum class DriveType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

class VehicleController : public Component {
 public:
  // ---- handling settings
  bool useDamage = true;                 // collision damage (deformation)
  DriveType driveType = DriveType::RWD;
  float maxEngineTorque = 300;           // N·m at the peak of the curve
  float maxEngineTorqueAtRPM = 4000;     // rpm of the peak
  float brakeTorque = 2500;              // N·m per wheel at full brake
  float handbrakeTorque = 5000;          // N·m per rear wheel
  float downForce = 25;                  // N per m/s of speed
  float maxSpeed = 220;                  // km/h
  float minEngineRPM = 800;              // idle
  float maxEngineRPM = 7000;             // redline: the limiter cuts torque above it
  bool ABS = false, TCS = false, ESP = false;
  bool exhaustFlame = true;              // flames from the exhaust on a lift-off near the redline
  float steeringWheelAngleMultiplier = 3;  // steering-wheel model degrees per wheel degree
  float maxSteerAngle = 35;              // degrees at standstill
  float highSpeedSteerAngle = 10;        // degrees at 200 km/h and above
  float steerSpeed = 4;                  // steering input units per second
  float biasedFrontShare = 0.3f;         // torque share of the front axle with biased drive
  float boostTorqueFactor = 1.5f;        // torque factor while boosting
  std::vector<float> gearRatios{3.6f, 2.3f, 1.65f, 1.25f, 1.0f, 0.82f};
  float reverseRatio = 3.4f;
  float finalDriveRatio = 3.4f;
  float shiftTime = 0.2f;                // s without drive while shifting
  float dragArea = 0.65f;                // Cd·A, m²
  // Aid tuning.
  float ABSThreshold = 0.12f;            // wheel slip the anti-lock braking holds under hard braking
  float TCSThreshold = 0.12f;            // driven-wheel slip the traction control allows
  float ESPThreshold = 0.08f;            // rad/s of yaw-rate error before stability control acts
  float ESPStrength = 2.5f;              // brake torque share per rad/s of error
  float steerGradient = 0.0025f;         // understeer of the reference model, rad per m/s²

  // ---- parts
  std::vector<Ref<WheelCollider>> wheels;  // found among the children when empty
  Ref<Text> speedText;                     // dashboard speed label, whole km/h
  Ref<Transform> steeringWheel;            // steering-wheel model, turned about its Z axis
  Ref<AudioSource> engineSound;            // looped engine tone: its pitch follows the rpm

  // ---- inputs (0..1; steer -1..1). The player's come from the input axes unless an external
  // controller (the AI driver) writes them.
  bool canControl = true;
  bool externalController = false;
  bool engineRunning = true;
  float throttleInput = 0, brakeInput = 0, steerInput = 0, handbrakeInput = 0, boostInput = 0;

  // ---- state
  float speed = 0;           // km/h, signed along the car's forward axis
  float engineRPM = 0;
  int currentGear = 0;       // 0-based forward gear
  bool reversing = false;
  float engineSoundPitch = 1;  // for the engine sound: idle 0.6 .. redline 1.8
  float minEnginePitch = 0.6f, maxEnginePitch = 1.8f;
  bool ABSAct = false, TCSAct = false, ESPAct = false;  // the aid acted this step
  float yawRateError = 0;     // rad/s, actual minus wanted
  float damage = 0;           // accumulated impact speed above the damage threshold

  // A car on show (menu, garage) stands parked: its body kinematic, the controller off, the
  // engine silent. A driving scene unparks its copy after showing it.
  void SetParked(bool parked);

  void StartEngine() { engineRunning = true; }
  void KillEngine() { engineRunning = false; }
  float TorqueAt(float rpm) const;  // engine torque at full throttle
  Rigidbody* rigid() const;

  void RegisterOperations() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;
  void OnCollisionEnter(const Collision& c) override;

  // One simulation step with the current inputs (OnPhysicsStep reads the inputs first).
  void Step(float dt);
  // Reads the player's axes into the inputs; an external controller that records or filters
  // what the player does calls it itself.
  void ReadPlayerInputs(float dt);

 private:
  void FindWheels();
  void UpdateGearbox(float dt, float groundOmega);
  float DriveShare(const WheelCollider& w) const;
  Rigidbody* rb_ = nullptr;
  float steer_ = 0;         // smoothed steering, -1..1
  float shiftTimer_ = 0;
  float wheelBase_ = 2.6f;
};

}  // namespace tv
