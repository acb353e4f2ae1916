/*
 * Simulates a car on its rigidbody each physics step and shows the result each frame. Step works
 * from the top down: wheel spins left by the previous step give the engine speed, the engine gives
 * axle torque, and the wheel loop turns that torque into new spins and into forces on the body.
 * Gearbox and stability control run before that loop because it spends their results. OnLateFrame
 * poses the models and sets the sound from what Step left in the wheels, the smoothed steering and
 * the engine speed, and applies no forces.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

namespace {

constexpr float kGravity = 9.81f;
constexpr float kMinSlipSpeed = 1.0f;  // m/s: slip is measured against at least this speed
constexpr float kAirDensity = 1.2f;
constexpr float kRollingResistance = 0.012f;

// Tyre force share of its limit for a combined slip magnitude: peaks near 0.14, about 0.65 of
// the peak when the patch slides fully (a locked wheel).
float TyreCurve(float s) { return std::sin(1.65f * std::atan(10.0f * s)); }

// Zero counts as positive, so the result is never 0 and can serve as a direction factor.
float Sign(float x) { return x < 0 ? -1.0f : 1.0f; }

}  // namespace

Rigidbody* VehicleController::rigid() const { return GetComponent<Rigidbody>(); }

void VehicleController::RegisterOperations() {
  Op("StartEngine", &VehicleController::StartEngine);
  Op("KillEngine", &VehicleController::KillEngine);
}

void VehicleController::OnEnable() {
  if (auto* rb = rigid()) rb->canSleep = false;  // a resting car must still answer the throttle
  if (auto* m = VehicleSceneManager::instance.get()) m->Register(this);
}

// Unregister also empties the player slot if this car held it, and OnEnable doesn't fill it again:
// that takes a call to RegisterPlayerVehicle.
void VehicleController::OnDisable() {
  if (auto* m = VehicleSceneManager::instance.get()) m->Unregister(this);
}

void VehicleController::SetParked(bool parked) {
  if (auto* rb = rigid()) {
    rb->isKinematic = parked;
    // Clears leftover motion, so the car doesn't set off with its old speed when it is unparked.
    if (parked) rb->SetVelocity(glm::vec3(0)), rb->SetAngularVelocity(glm::vec3(0));
  }
  SetEnabled(!parked);
  if (AudioSource* s = engineSound.get()) {
    if (parked) s->Stop();
    else if (!s->isPlaying()) s->Play();
  }
}

// Two parabolas that meet at the peak with a share of 1, falling to 0.45 towards standstill and
// 0.6 towards the redline. With the default settings 2000 rpm gives x = 0.5, a share of 0.8625 and
// about 259 N·m. At the redline itself the result is 0.
float VehicleController::TorqueAt(float rpm) const {
  if (rpm >= maxEngineRPM || rpm <= 0) return 0;
  float peak = std::clamp(maxEngineTorqueAtRPM, 1.0f, maxEngineRPM);
  float share;
  if (rpm <= peak) {
    float x = (peak - rpm) / peak;  // 0 at the peak, 1 at standstill
    share = 1.0f - 0.55f * x * x;
  } else {
    float x = (rpm - peak) / std::max(maxEngineRPM - peak, 1.0f);
    share = 1.0f - 0.4f * x * x;
  }
  return maxEngineTorque * std::max(share, 0.0f);
}

void VehicleController::FindWheels() {
  // A list that already has entries is left alone, so wheels assigned beforehand are kept and the
  // search isn't repeated every step.
  if (!wheels.empty()) return;
  for (auto* w : gameObject()->GetComponentsInChildren<WheelCollider>(true)) wheels.emplace_back(w);
}

// Share of the axle torque for one wheel. Live wheels are counted on each call, so when one is
// gone the others on its axle take over its part.
float VehicleController::DriveShare(const WheelCollider& w) const {
  int front = 0, rear = 0;
  for (auto& r : wheels)
    if (auto* x = r.get()) (x->def.front ? front : rear)++;
  switch (driveType) {
    case DriveType::FWD: return w.def.front && front ? 1.0f / front : 0.0f;
    case DriveType::RWD: return !w.def.front && rear ? 1.0f / rear : 0.0f;
    case DriveType::AWD: return 1.0f / std::max<int>(front + rear, 1);
    case DriveType::BIASED:
      // With one axle empty the torque is split evenly, which also avoids dividing by zero.
      // Otherwise a 0.3 front share on four wheels gives 0.15 to each front and 0.35 to each rear
      // wheel.
      if (!front || !rear) return 1.0f / std::max<int>(front + rear, 1);
      return w.def.front ? biasedFrontShare / front : (1 - biasedFrontShare) / rear;
  }
  return 0;
}

void VehicleController::ReadPlayerInputs(float dt) {
  Input* in = engine().Get<Input>();
  // Without an input service the inputs keep their last values.
  if (!in) return;
  const VehicleSettings* vs = engine().Get<VehicleSettings>();
  float steer = in->GetAxis("Steering");
  // The chosen on-screen method adds its own axis; the other methods' axes are ignored.
  if (vs && vs->mobileController == VehicleSettings::MobileController::Gyro)
    steer += in->GetAxis("Tilt") * vs->tiltSensitivity;
  if (vs && vs->mobileController == VehicleSettings::MobileController::SteeringWheel)
    steer += in->GetAxis("SteeringWheel");
  steerInput = std::clamp(steer, -1.0f, 1.0f);
  float gas = std::clamp(in->GetAxis("Throttle"), 0.0f, 1.0f);
  float brake = std::clamp(in->GetAxis("Brake"), 0.0f, 1.0f);
  // Brake at (near) standstill selects reverse; throttle selects forward again.
  float v = speed / 3.6f;
  // Both tests use the raw pedals, so they must come before the swap below. The speed is the one
  // the previous Step stored, in m/s here. Throttle pressed while rolling back faster than 0.5 m/s
  // doesn't change direction yet: it acts as the brake until the car has slowed.
  if (!reversing && brake > 0.1f && gas < 0.1f && v < 0.5f) reversing = true;
  if (reversing && gas > 0.1f && v > -0.5f) reversing = false;
  // In reverse the pedals trade places: the brake pedal drives the car backwards and the throttle
  // pedal slows it.
  if (reversing) std::swap(gas, brake);
  throttleInput = gas;
  brakeInput = brake;
  handbrakeInput = std::clamp(in->GetAxis("Handbrake"), 0.0f, 1.0f);
  boostInput = std::clamp(in->GetAxis("Boost"), 0.0f, 1.0f);
  (void)dt;
}

void VehicleController::OnPhysicsStep() {
  float dt = time().fixedDeltaTime();
  // An external controller's values pass through untouched. A player's car without control gets
  // zeros, so it coasts instead of holding the last pedal position.
  if (!externalController) {
    if (canControl) ReadPlayerInputs(dt);
    else throttleInput = brakeInput = steerInput = boostInput = 0, handbrakeInput = 0;
  }
  Step(dt);
}

// Picks the gear from the car's ground speed instead of the driven wheels' spin, so wheelspin
// doesn't cause a shift up. While the shift timer runs no new shift is considered, and Step cuts
// the drive.
void VehicleController::UpdateGearbox(float dt, float groundOmega) {
  int gears = int(gearRatios.size());
  if (gears == 0) return;
  // Step indexes gearRatios with this value right after the call, so it has to be in range even if
  // the list was replaced by a shorter one.
  currentGear = std::clamp(currentGear, 0, gears - 1);
  if (shiftTimer_ > 0) {
    shiftTimer_ -= dt;
    return;
  }
  if (reversing) {
    currentGear = 0;
    return;
  }
  float toRpm = 9.549297f * finalDriveRatio;
  float rpmHere = std::abs(groundOmega) * toRpm * gearRatios[currentGear];
  float upAt = maxEngineRPM * 0.93f;
  if (currentGear + 1 < gears && rpmHere > upAt) {
    ++currentGear;
    shiftTimer_ = shiftTime;
  } else if (currentGear > 0) {
    // Down only well below the point the last shift up left the engine at: no hunting.
    float rpmLower = std::abs(groundOmega) * toRpm * gearRatios[currentGear - 1];
    // With the default ratios first gear shifts up at 6510 rpm, about 55.7 rad/s of wheel speed,
    // and second drops back only below 4557 rpm in first, about 39 rad/s. The gap keeps the
    // gearbox from toggling at a steady speed.
    if (rpmLower < upAt * 0.7f) {
      --currentGear;
      shiftTimer_ = shiftTime * 0.5f;
    }
  }
}

// Advances the car by one step. The order matters: mounts and steering first, then engine torque,
// the aids' decisions and the wheels, which use all of these. Without a body, a physics world or a
// positive dt it leaves the car as it is.
void VehicleController::Step(float dt) {
  FindWheels();
  Rigidbody* rb = rigid();
  if (!rb || dt <= 0) return;
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  if (!physics) return;
  Transform* t = transform();
  const glm::quat rot = rb->rotation();
  const glm::vec3 pos = rb->position();
  const glm::vec3 up = rot * glm::vec3(0, 1, 0);
  const glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
  const glm::vec3 vel = rb->velocity();
  const float vFwd = glm::dot(vel, fwd);
  speed = vFwd * 3.6f;
  const float mass = std::max(rb->mass.get(), 1.0f);
  const glm::vec3 com = rb->worldCenterOfMass();
  ABSAct = TCSAct = ESPAct = false;

  float frontZ = -1e9f, rearZ = 1e9f;
  for (auto& r : wheels)
    if (auto* w = r.get()) {
      Transform* wt = w->transform();
      // A mount right under the car (the usual build) needs no matrix inverse.
      w->localMount = wt->parent() == t ? wt->localPosition * 1.0f : t->InverseTransformPoint(wt->position());
      if (w->def.front) frontZ = std::max(frontZ, w->localMount.z);
      else rearZ = std::min(rearZ, w->localMount.z);
    }
  // The starting values of frontZ and rearZ make this test fail when an axle has no wheels, so the
  // last wheelbase is kept. The lower bound protects the yaw model's division below.
  if (frontZ > rearZ) wheelBase_ = std::max(frontZ - rearZ, 0.5f);

  // Steering: smoothed, with less lock at speed.
  float target = std::clamp(steerInput, -1.0f, 1.0f);
  float stepMax = steerSpeed * dt;
  // At the default 4 units per second and a 0.02 s step the steering moves by at most 0.08, so
  // centre to full lock takes about 0.25 s.
  steer_ += std::clamp(target - steer_, -stepMax, stepMax);
  float speedShare = std::clamp(std::abs(speed) / 200.0f, 0.0f, 1.0f);
  // Blends linearly from the standstill lock to the high-speed one: at 100 km/h the defaults give
  // 35 - 25 * 0.5 = 22.5 degrees.
  float lock = maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * speedShare;
  float steerDeg = steer_ * lock;

  // Engine and gearbox from the driven wheels' spin.
  float drivenOmega = 0, driven = 0;
  for (auto& r : wheels)
    if (auto* w = r.get(); w && DriveShare(*w) > 0) {
      drivenOmega += w->angularVelocity;
      driven += 1;
    }
  if (driven > 0) drivenOmega /= driven;
  float groundOmega = 0;
  for (auto& r : wheels)
    if (auto* w = r.get()) {
      // One live wheel's radius is enough to turn the car's speed into a rolling spin for the
      // gearbox.
      groundOmega = vFwd / std::max(w->def.radius, 0.05f);
      break;
    }
  UpdateGearbox(dt, groundOmega);
  float ratio = gearRatios.empty() ? 1.0f : (reversing ? reverseRatio : gearRatios[currentGear]) * finalDriveRatio;
  float wheelRpm = std::abs(drivenOmega) * 9.549297f * ratio;
  float throttle = engineRunning ? std::clamp(throttleInput, 0.0f, 1.0f) : 0.0f;
  if (engineRunning) {
    // Below idle the clutch slips: the engine revs towards its torque band with the throttle.
    float launch = minEngineRPM + throttle * (0.5f * (minEngineRPM + maxEngineTorqueAtRPM) - minEngineRPM);
    // At full throttle the defaults put the launch speed at 2400 rpm, halfway between idle and the
    // torque peak. Once the wheels turn the engine faster than that, their speed takes over.
    engineRPM = std::max(wheelRpm, std::max(minEngineRPM, wheelRpm < launch ? launch : 0.0f));
  } else {
    engineRPM = std::max(0.0f, engineRPM - 3000 * dt);
  }
  engineRPM = std::min(engineRPM, maxEngineRPM);
  // TorqueAt gives 0 at the redline, and engineRPM can sit exactly there. Asking one rpm lower
  // leaves the cut to the limiter on the next line, which looks at wheel speed.
  float engineTorque = engineRunning ? TorqueAt(std::min(engineRPM, maxEngineRPM - 1)) * throttle : 0.0f;
  if (wheelRpm >= maxEngineRPM) engineTorque = 0;  // limiter
  if (boostInput > 0) engineTorque *= 1 + (boostTorqueFactor - 1) * std::clamp(boostInput, 0.0f, 1.0f);
  // Speed limit: the torque fades over the last 2 km/h.
  float absKmh = std::abs(speed);
  // At a limit of 220 km/h, 219 km/h leaves half the torque and 220 none. Only the drive fades; no
  // brake is applied.
  if (absKmh > maxSpeed - 2) engineTorque *= std::clamp((maxSpeed - absKmh) / 2.0f, 0.0f, 1.0f);
  if (shiftTimer_ > 0) engineTorque = 0;
  float axleTorque = engineTorque * ratio * 0.9f * (reversing ? -1.0f : 1.0f);
  // Engine braking with the throttle closed.
  float engineBrake = engineRunning && throttle < 0.05f ? 0.04f * maxEngineTorque * ratio * (engineRPM / maxEngineRPM) : 0;

  // Stability control: wanted yaw rate from a reference model of the steering.
  float v = std::abs(vFwd);
  float yawRate = glm::dot(rb->angularVelocity(), up);
  float delta = glm::radians(steerDeg);
  // The steady-state turn of a two-axle car: yaw rate grows with speed and steering angle, while
  // the gradient term lowers it at high speed.
  float wantedYaw = v * delta / (wheelBase_ + steerGradient * v * v) * Sign(vFwd);
  // Tyres can't hold more than a certain sideways acceleration, so the wanted yaw rate is capped
  // at 0.9 g over the speed: at 20 m/s that is about 0.44 rad/s. Below 1 m/s a fixed cap avoids
  // dividing by almost nothing.
  float maxYaw = v > 1 ? 0.9f * kGravity / v : 10.0f;
  wantedYaw = std::clamp(wantedYaw, -maxYaw, maxYaw);
  yawRateError = yawRate - wantedYaw;
  WheelCollider* espWheel = nullptr;
  float espTorque = 0;
  if (ESP && v > 5 && std::abs(yawRateError) > ESPThreshold) {
    // Braking a wheel on the right turns the car right; brake on the side against the error:
    // the outer front when it turns too much, the inner rear when too little.
    bool oversteer = std::abs(yawRate) > std::abs(wantedYaw) && yawRate * wantedYaw >= 0;
    float side = yawRateError > 0 ? -1.0f : 1.0f;  // local x side to brake
    // Rolling backwards, a brake force points towards the car's front, so its turning effect is
    // reversed.
    if (vFwd < 0) side = -side;
    for (auto& r : wheels)
      if (auto* w = r.get(); w && w->def.front == oversteer && w->localMount.x * side > 0) espWheel = w;
    // The torque grows with the error beyond the threshold. With the defaults an error of 0.28
    // rad/s gives 2.5 * 0.2 = half the brake torque, and from 0.48 on it stays at the full value.
    espTorque = std::min(brakeTorque, ESPStrength * (std::abs(yawRateError) - ESPThreshold) * brakeTorque);
    if (espWheel) ESPAct = true;
    engineTorque *= 0.5f;
    axleTorque *= 0.5f;
  }

  // Wheels. Their rays are cast together: one broadphase walk for the whole car.
  constexpr int kBatch = 8;
  std::array<PhysicsWorld::Ray, kBatch> rays;
  std::array<RaycastHit, kBatch> rayHits;
  std::array<bool, kBatch> rayGrounded{};
  // The arrays hold eight rays. A car with more wheels casts them one by one in the loop instead.
  const bool batched = wheels.size() <= kBatch;
  if (batched) {
    // A missing wheel still gets an empty ray, so that hit number i belongs to wheel number i.
    for (size_t i = 0; i < wheels.size(); ++i)
      if (WheelCollider* w = wheels[i].get())
        rays[i] = {pos + rot * w->localMount, -up, w->def.suspensionRestLength + w->def.radius, w->def.layerMask};
      else
        rays[i] = {};
    physics->RaycastNearby(rays.data(), int(wheels.size()), rayHits.data(), rayGrounded.data(), QueryTriggers::Ignore, rb);
  }
  for (size_t wi = 0; wi < wheels.size(); ++wi) {
    WheelCollider* w = wheels[wi].get();
    if (!w) continue;
    const WheelDef& d = w->def;
    w->steerAngle = d.steered ? steerDeg : 0.0f;
    RaycastHit hit;
    if (batched) {
      hit = rayHits[wi];
      w->isGrounded = rayGrounded[wi];
    } else {
      w->isGrounded = physics->Raycast(pos + rot * w->localMount, -up, d.suspensionRestLength + d.radius, &hit, d.layerMask,
                                       QueryTriggers::Ignore, rb);
    }
    float share = DriveShare(*w);
    float drive = axleTorque * share;
    float brake = brakeTorque * std::clamp(brakeInput, 0.0f, 1.0f) + engineBrake * share;
    if (!d.front) brake += handbrakeTorque * std::clamp(handbrakeInput, 0.0f, 1.0f);
    if (w == espWheel) brake += espTorque;
    const float I = std::max(d.inertia, 0.05f);
    // In the air only drive and brake torque change the spin. The brake can bring the wheel to
    // rest but not turn it the other way, hence the comparison with dB.
    if (!w->isGrounded) {
      w->hit = RaycastHit{};
      w->suspensionLength = d.suspensionRestLength + d.maxSuspensionTravel;
      w->load = 0;
      w->slipRatio = w->slipAngle = 0;
      float om = w->angularVelocity + dt * drive / I;
      float dB = dt * brake / I;
      w->angularVelocity = std::abs(om) <= dB ? 0.0f : om - Sign(om) * dB;
      w->motorTorque = drive;
      w->brakeTorque = brake;
      continue;
    }
    w->hit = hit;
    float len = std::clamp(hit.distance - d.radius, d.suspensionRestLength - d.maxSuspensionTravel,
                           d.suspensionRestLength + d.maxSuspensionTravel);
    w->suspensionLength = len;
    glm::vec3 n = hit.normal;
    glm::vec3 pv = rb->GetPointVelocity(hit.point);
    float denom = glm::dot(n, up);
    // Spring travel is measured along the car's up axis but the force acts along the ground
    // normal, so it is scaled by the tilt between them. Past about 84 degrees the factor is held
    // at 10 and damping is dropped, which keeps the division from blowing up.
    float inv = denom >= 0.1f ? 1.0f / denom : 10.0f;
    float relVel = denom >= 0.1f ? glm::dot(n, pv) * inv : 0.0f;
    float damper = relVel < 0 ? d.damperCompression : d.damperRelaxation;
    float N = d.spring * (d.suspensionRestLength - len) * inv - damper * relVel;
    // The lower bound means a fast rebound can't make the damper pull the car down to the ground.
    N = std::clamp(N, 0.0f, d.maxSuspensionForce);
    w->load = N;
    rb->AddForceAtPosition(n * N, hit.point);

    // Tyre frame on the ground plane.
    glm::vec3 wf = glm::angleAxis(glm::radians(w->steerAngle), up) * fwd;
    wf -= n * glm::dot(wf, n);
    // The wheel points straight along the ground normal, so there is no rolling direction to
    // normalise. The suspension force has been applied already; spin and tyre forces are skipped.
    if (glm::dot(wf, wf) < 1e-8f) continue;
    wf = glm::normalize(wf);
    glm::vec3 ws = glm::cross(n, wf);  // to the wheel's right
    float vLong = glm::dot(pv, wf);
    float vLat = glm::dot(pv, ws);
    float ground = hit.collider ? hit.collider->material.friction : 1.0f;
    float muN = d.grip * ground * N;
    float rad = d.radius;
    float shareMass = N / kGravity;  // the mass this wheel carries

    // Longitudinal force of the patch for a spin rate, combined with the side slip.
    auto force = [&](float omega, float* fy) {
      float sx = omega * rad - vLong;
      float sy = -vLat;
      float ref = std::max({std::abs(vLong), std::abs(omega * rad), kMinSlipSpeed});
      float sm = std::sqrt(sx * sx + sy * sy) / ref;
      if (sm < 1e-6f) {
        if (fy) *fy = 0;
        return 0.0f;
      }
      float f = muN * TyreCurve(sm);
      // Never more than stops the slip within this step (keeps low speeds calm).
      float slipSpeed = std::sqrt(sx * sx + sy * sy);
      // A load of 3000 N carries about 306 kg, so 0.1 m/s of slip with a 0.02 s step allows at
      // most about 1530 N. Without the cap a larger force would overshoot and push the other way
      // in the next step, making a slow car jitter.
      f = std::min(f, shareMass * slipSpeed / dt);
      if (fy) *fy = f * sy / slipSpeed;
      return f * sx / slipSpeed;
    };
    const float omega0 = w->angularVelocity;
    const float eps = 0.01f;
    float fx0 = force(omega0, nullptr);
    // Tyre force changes steeply with spin, so a plain explicit step could oscillate. The slope is
    // measured with a small spin change and added to the inertia, which makes the step partly
    // implicit. Past the peak the slope is negative and counts as 0, so Ieff never falls below I.
    float slope = std::max(0.0f, (force(omega0 + eps, nullptr) - fx0) / eps);
    const float Ieff = I + dt * rad * slope;
    const float rollOmega = vLong / rad;
    // Predicts the spin at the end of the step for a given drive and brake torque. The aids below
    // use it to test a torque before it is applied.
    auto spinFor = [&](float driveT, float brakeT) {
      float free = omega0 + dt * (driveT - rad * fx0) / Ieff;
      // The tyre alone can bring the wheel to rolling speed but not past it.
      if ((omega0 - rollOmega) * (free - rollOmega) < 0 && std::abs(driveT) < rad * std::abs(fx0)) free = rollOmega;
      // The brake takes spin away towards zero and stops there, so it can lock the wheel but not
      // reverse it.
      float dB = dt * brakeT / Ieff;
      return std::abs(free) <= dB ? 0.0f : free - Sign(free) * dB;
    };
    const float dir = vLong >= 0 ? 1.0f : -1.0f;
    float refSpeed = std::max(std::abs(vLong), kMinSlipSpeed);
    // Traction control: no more drive than keeps a driven wheel's slip at its limit.
    if (TCS && drive != 0 && share > 0) {
      // At 20 m/s with a 0.3 m radius, rolling spin is 66.7 rad/s and a 0.12 threshold puts the
      // limit at 74.7.
      float limitOmega = (vLong + Sign(drive) * TCSThreshold * refSpeed) / rad;
      float om = spinFor(drive, brake);
      if ((om - limitOmega) * Sign(drive) > 0) {
        float free = omega0 + dt * (drive - rad * fx0) / Ieff;
        // Solves the spin prediction backwards for the torque that lands on the limit. The next
        // line stops at zero, so traction control can remove drive but not turn it into drive the
        // other way.
        float allowed = drive - (free - limitOmega) * Ieff / dt;
        drive = Sign(drive) * std::max(0.0f, allowed * Sign(drive));
        TCSAct = true;
      }
    }
    // Anti-lock braking: the brake is eased so the wheel keeps turning near the best slip.
    float handbrakePart = d.front ? 0.0f : handbrakeTorque * std::clamp(handbrakeInput, 0.0f, 1.0f);
    // The handbrake's part is left out of the easing, so pulling it can still lock the rear
    // wheels. Below 2 m/s the aid stays off and the car can brake to a full stop.
    if (ABS && brake > handbrakePart && std::abs(vLong) > 2.0f) {
      float targetOmega = vLong * (1 - ABSThreshold) / rad;
      float om = spinFor(drive, brake);
      if ((om - targetOmega) * dir < 0) {
        float free = omega0 + dt * (drive - rad * fx0) / Ieff;
        // The brake torque that slows the wheel just to the target within this step. It is 0 if
        // the wheel is already slower than that, which lets the ground spin it up again.
        float allowed = std::max(0.0f, (free - targetOmega) * dir * Ieff / dt);
        brake = std::max(handbrakePart, std::min(brake, allowed));
        ABSAct = true;
      }
    }
    // Spin is settled first and the force is then taken at the new spin, so the body gets the
    // force that matches the torques after the aids have trimmed them.
    float omega1 = spinFor(drive, brake);
    float fy = 0;
    float fx = force(omega1, &fy);
    w->angularVelocity = omega1;
    w->motorTorque = drive;
    w->brakeTorque = brake;
    w->slipRatio = (omega1 * rad - vLong) / refSpeed;
    w->slipAngle = std::atan2(vLat, std::max(std::abs(vLong), 0.1f));
    // Rolling resistance against the motion.
    fx -= Sign(vLong) * std::min(kRollingResistance * N, shareMass * std::abs(vLong) / dt);
    glm::vec3 at = hit.point;
    // Side forces act nearer the centre-of-mass height, as much as the roll influence says.
    glm::vec3 rel = at - com;
    float h = glm::dot(rel, up);
    // Moves the point of attack up or down only. With the contact 0.5 m below the centre of mass
    // and a roll influence of 0.2, the side force acts 0.1 m below it, so the car leans less in
    // corners.
    rel -= up * h * (1 - d.rollInfluence);
    rb->AddForceAtPosition(wf * fx, hit.point);
    rb->AddForceAtPosition(ws * fy, com + rel);
  }

  // Downforce and air drag.
  float vAbs = glm::length(vel);
  if (vAbs > 0.01f) {
    // Downforce grows linearly with speed and drag with its square: at 30 m/s the defaults give
    // 750 N and about 351 N. Both use the velocity from the start of the step.
    rb->AddForce(-up * downForce * vAbs);
    rb->AddForce(-vel * (0.5f * kAirDensity * dragArea * vAbs));
  }
  (void)mass;
}

void VehicleController::OnLateFrame() {
  Transform* t = transform();
  glm::quat rot = t->rotation();
  glm::vec3 up = rot * glm::vec3(0, 1, 0);
  float dt = time().deltaTime();
  for (auto& r : wheels) {
    WheelCollider* w = r.get();
    if (!w) continue;
    // Wrapped at a full turn, so the angle stays small and keeps its precision on long drives.
    w->rotationAngle = std::fmod(w->rotationAngle + w->angularVelocity * dt, 6.2831853f);
    Transform* m = w->wheelModel.get();
    if (!m) continue;
    // The mount and suspension length come from the last Step, while the body's pose is the
    // current one, so the wheels stay attached to the car as it is drawn.
    glm::vec3 centre = t->TransformPoint(w->localMount) - up * w->suspensionLength;
    m->SetPosition(centre);
    glm::quat steer = glm::angleAxis(glm::radians(w->steerAngle), glm::vec3(0, 1, 0));
    glm::quat spin = glm::angleAxis(w->rotationAngle, glm::vec3(1, 0, 0));
    // Applied right to left: the wheel spins about its own axle, is then steered, and finally
    // follows the body.
    m->SetRotation(rot * steer * spin);
  }
  if (Transform* sw = steeringWheel.get()) {
    // Uses the standstill lock, so the model turns equally far at any speed although the road
    // wheels turn less: 105 degrees at full steering with the defaults.
    float deg = steer_ * maxSteerAngle * steeringWheelAngleMultiplier;
    sw->SetLocalRotation(glm::angleAxis(glm::radians(-deg), glm::vec3(0, 0, 1)));
  }
  if (Text* label = speedText.get()) label->text = std::to_string(int(std::lround(std::abs(speed))));
  float span = std::max(maxEngineRPM - minEngineRPM, 1.0f);
  // Halfway from idle to redline, 3900 rpm with the defaults, gives a pitch of 1.2.
  engineSoundPitch = minEnginePitch + (maxEnginePitch - minEnginePitch) * std::clamp((engineRPM - minEngineRPM) / span, 0.0f, 1.0f);
  if (AudioSource* s = engineSound.get()) {
    s->pitch = engineRunning ? engineSoundPitch : minEnginePitch;
    s->mute = !engineRunning;
    s->volume = 0.35f + 0.4f * std::clamp(throttleInput, 0.0f, 1.0f);
  }
}

void VehicleController::OnCollisionEnter(const Collision& c) {
  if (!useDamage) return;
  float impact = glm::length(c.relativeVelocity);
  if (impact < 4.0f || c.contacts.empty()) return;
  // Counts even when there is no mesh to dent. An impact of 10 m/s adds 6.
  damage += impact - 4.0f;
  // Dent the body mesh around the contact, on this car's own copy of the mesh.
  auto* mr = GetComponentInChildren<MeshRenderer>();
  if (!mr || !mr->mesh) return;
  // The mesh may be shared with other renderers, so the dent goes into a fresh copy. Earlier dents
  // are kept because the copy starts from the current mesh.
  auto own = std::make_shared<Mesh>(*mr->mesh);
  Transform* mt = mr->transform();
  glm::vec3 local = mt->InverseTransformPoint(c.contacts[0].point);
  // The 0 as fourth component leaves out the translation: the normal is a direction, not a point.
  glm::vec3 push = glm::vec3(mt->worldToLocalMatrix() * glm::vec4(c.contacts[0].normal, 0));
  float depth = std::min(0.15f, 0.01f * impact);
  for (auto& p : own->positions) {
    float dist = glm::length(p - local);
    // The push fades linearly to nothing at 0.6 from the contact. A 10 m/s hit moves a vertex at
    // 0.3 by 0.1 * 0.5 = 0.05 times the normal.
    if (dist < 0.6f) p += push * depth * (1 - dist / 0.6f);
  }
  ++own->revision;
  mr->mesh = own;
}

}  // namespace tv
