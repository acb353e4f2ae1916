/*
 * Measures the gap to the nearest obstacle and turns it into beeps. Each physics step stores the
 * result of Measure in nearestDistance, and each frame IntervalAt maps that to a pause between
 * beeps, which OnFrame times and plays. A distance of -1 means silence throughout, whether the
 * sensors are off, the engine is not running or nothing is near.
 */
#include "game/parking/ParkingSensors.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "game/data/Keys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace tv {

void ParkingSensors::RegisterOperations() {
  Field("car", &ParkingSensors::car);
  Field("beep", &ParkingSensors::beep);
  Field("range", &ParkingSensors::range);
  Field("steadyBelow", &ParkingSensors::steadyBelow);
  Field("slowestInterval", &ParkingSensors::slowestInterval);
  Field("fastestInterval", &ParkingSensors::fastestInterval);
  Field("toggle", &ParkingSensors::toggle);
  Field("stateLabel", &ParkingSensors::stateLabel);
  Op("SetSensorsOn", &ParkingSensors::SetSensorsOn);
}

void ParkingSensors::OnStart() {
  sensorsOn = keys::Get(ProgressStore(engine()), keys::ParkingSensors) != 0;
  if (AudioSource* s = beep.get()) {
    // A clip set in the scene is kept; the generated tone only fills an empty slot.
    if (!s->clip) s->clip = AudioClip::Tone("SensorBeep", 1900, 0.07f, AudioClip::Wave::Sine, 0.4f);
    s->output = AudioGroup::Effects;
    clip_ = s->clip;
  }
  // Set without notifying, so that showing the stored choice does not call back and store it
  // again.
  if (Toggle* t = toggle.get()) t->SetIsOnWithoutNotify(sensorsOn);
  ShowState();
}

void ParkingSensors::ShowState() {
  if (Text* label = stateLabel.get()) label->text = sensorsOn ? "PARKING SENSORS: ON" : "PARKING SENSORS: OFF";
}

void ParkingSensors::SetSensorsOn(bool on) {
  sensorsOn = on;
  keys::Set(ProgressStore(engine()), keys::ParkingSensors, on ? 1 : 0);
  ShowState();
  if (!on) {
    // Cleared here so that the old reading does not last until the next physics step.
    nearestDistance = -1;
    if (AudioSource* s = beep.get()) s->Stop();
  }
}

VehicleController* ParkingSensors::Target() const {
  // An assigned car wins over the scene's current vehicle.
  if (VehicleController* c = car.get()) return c;
  if (auto* m = VehicleSceneManager::instance.get()) return m->currentVehicle();
  return nullptr;
}

float ParkingSensors::Measure(VehicleController& vc) const {
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  auto* box = vc.gameObject()->GetComponent<BoxCollider>();
  if (!physics || !box) return -1;
  Transform* t = vc.transform();
  const Rigidbody* self = vc.rigid();
  glm::vec3 half = box->size * 0.5f;
  float best = -1;
  // Five rays straight out of each bumper, no more than half a metre apart, and one from each
  // corner turned 30 degrees outwards, so a post beside the wing is heard before the door hits it.
  for (float end : {1.0f, -1.0f}) {
    glm::vec3 out = t->forward() * end;
    for (float side : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
      // The rays start slightly inside the box, at the height of its centre. A box 2 m wide gives
      // side offsets of -0.95, -0.475, 0, 0.475 and 0.95 m. Because of the 0.02 m inset, a
      // straight ray reads 0.02 m more than the true gap at the box face.
      glm::vec3 local = box->center + glm::vec3(side * (half.x - 0.05f), 0, end * (half.z - 0.02f));
      glm::vec3 origin = t->TransformPoint(local);
      float corner = std::abs(side) == 1.0f ? side : 0.0f;
      // 0.866 and 0.5 are the cosine and sine of 30 degrees. The sign of corner turns the ray to
      // its own side, at the front and at the rear alike.
      glm::vec3 dirs[2] = {out, glm::normalize(out * 0.866f + t->right() * (corner * 0.5f))};
      for (int k = 0; k < (corner == 0 ? 1 : 2); ++k) {
        RaycastHit hit;
        if (physics->Raycast(origin, dirs[k], range, &hit, kAllLayers, QueryTriggers::Ignore, self) &&
            (best < 0 || hit.distance < best))
          best = hit.distance;
      }
    }
  }
  return best;
}

void ParkingSensors::OnPhysicsStep() {
  VehicleController* vc = sensorsOn ? Target() : nullptr;
  // Quiet until the engine runs and once the car stands frozen in its bay.
  Rigidbody* body = vc ? vc->rigid() : nullptr;
  // A car without a rigid body still counts as free to move. LevelComplete makes the body
  // kinematic, which ends the beeping.
  bool listening = vc && vc->engineRunning && !(body && body->isKinematic);
  nearestDistance = listening ? Measure(*vc) : -1;
}

float ParkingSensors::IntervalAt(float distance) const {
  if (distance < 0 || distance > range) return -1;
  if (distance < steadyBelow) return 0;
  // Linear between the two limits: with the default values, 0.9 m gives k = 0.5 and a pause of
  // 0.46 s. The lower bound on the divisor avoids a division by zero when range equals
  // steadyBelow.
  float k = (distance - steadyBelow) / std::max(range - steadyBelow, 1e-3f);
  return fastestInterval + (slowestInterval - fastestInterval) * k;
}

void ParkingSensors::OnFrame() {
  AudioSource* s = beep.get();
  float interval = sensorsOn ? IntervalAt(nearestDistance) : -1;
  if (interval < 0) {
    // Only a looped tone is cut off; a single beep may ring out.
    if (s && s->loop) s->Stop();
    if (s) s->loop = false;
    sinceBeep_ = slowestInterval;  // the first beep comes as soon as something is in range
    return;
  }
  if (interval == 0) {  // steady tone
    // Play is called once per steady tone, not on each frame, so the tone is not restarted all the
    // time and beepCount rises by one.
    if (s && !(s->loop && s->isPlaying())) {
      s->loop = true;
      s->Play();
      ++beepCount;
    }
    return;
  }
  // The obstacle has moved away from the steady zone, so the loop must end before single beeps can
  // be heard.
  if (s && s->loop) {
    s->Stop();
    s->loop = false;
  }
  sinceBeep_ += time().deltaTime();
  if (sinceBeep_ < interval) return;
  sinceBeep_ = 0;
  ++beepCount;
  if (s) s->Play();
}

}  // namespace tv
