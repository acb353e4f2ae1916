/*
 * Records a car's inputs one entry per physics step and plays them back by the same count. Events
 * carry the index of the input they precede, which ties engine starts and retries to the exact
 * step. Recorder and player both set externalController and write the inputs themselves. Playback
 * matches only if both are stepped at the same point of the physics step.
 */
#include "game/stunts/GhostDrivers.h"

#include "game/stunts/StuntsMissionManager.h"
#include "game/city/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void GhostRecorder::Step(float dt) {
  VehicleController* c = car.get();
  if (!c || run.finished()) return;
  c->externalController = true;  // its own step must not read the axes a second time
  // Without control the inputs are zeroed but still recorded, so the step count goes on without
  // gaps.
  if (c->canControl) c->ReadPlayerInputs(dt);
  else c->throttleInput = c->brakeInput = c->steerInput = c->handbrakeInput = c->boostInput = 0;
  GhostInput in = GhostInput::From(*c);
  // The rounded values are written back, so the live car drives on just what a replay will apply;
  // otherwise the two would drift apart.
  in.ApplyTo(*c);
  run.inputs.push_back(in);
}

void GhostRecorder::Note(GhostEvent::Kind kind) {
  VehicleController* c = car.get();
  if (!c || run.finished()) return;
  GhostEvent ev;
  // The size is the index of the next input: a retry after 120 recorded steps gets step 120 and is
  // replayed before inputs[120].
  ev.step = int64_t(run.inputs.size());
  ev.kind = kind;
  ev.position = c->transform()->position();
  ev.rotation = c->transform()->rotation();
  // Only the first start sets startStep; later ones are kept as plain events.
  if (kind == GhostEvent::Kind::Start && run.startStep < 0) run.startStep = ev.step;
  run.events.push_back(ev);
}

void GhostRecorder::Finish(const std::string& clockText) {
  // A run that never started cannot finish, and a second finish leaves the first result alone.
  if (run.finished() || run.startStep < 0) return;
  run.finishStep = int64_t(run.inputs.size());
  run.finishTime = clockText;
}

void GhostPlayer::Step() {
  VehicleController* c = car.get();
  if (!c) return;
  // Several events may share a step, so all that are due fire, in recorded order, before that
  // step's input is applied.
  for (; nextEvent < run.events.size() && run.events[nextEvent].step <= int64_t(nextStep); ++nextEvent)
    FireEvent(run.events[nextEvent]);
  c->externalController = true;
  if (nextStep < run.inputs.size()) {
    run.inputs[nextStep].ApplyTo(*c);
  } else if (mode == Mode::Player) {
    // Past the finish the recorded car held its last inputs.
    if (!run.inputs.empty()) run.inputs.back().ApplyTo(*c);
  } else {
    // A ghost brakes once its inputs run out.
    GhostInput stop;
    stop.brake = 255;
    stop.ApplyTo(*c);
  }
  ++nextStep;
}

// Step has already checked the car, so it is not null here.
void GhostPlayer::FireEvent(const GhostEvent& ev) {
  VehicleController* c = car.get();
  if (mode == Mode::Player) {
    StuntsMissionManager* m = StuntsMissionManager::instance.get();
    if (!m) return;
    if (ev.kind == GhostEvent::Kind::Start) {
      // The engine-start button with everything bound to it (the clock too), as the player pressed it.
      Button* b = m->EngineStart_Btn ? m->EngineStart_Btn->GetComponent<Button>() : nullptr;
      // If the button is missing or refuses the press, the engine and the clock are started
      // directly, as both are needed.
      if (!b || !b->Press()) {
        m->StartVehicleEngine();
        if (TimeManager* clock = TimeManager::instance.get()) clock->startTimer();
      }
    } else {
      m->RetryMissionFromLastCheckpoint();
    }
  } else if (ev.kind == GhostEvent::Kind::Start) {
    c->StartEngine();
  } else {
    c->transform()->SetPosition(ev.position);
    c->transform()->SetRotation(ev.rotation);
    if (auto* rb = c->GetComponent<Rigidbody>()) {
      // The body is made movable again and its speed cleared, or the ghost would carry its old
      // motion away from the restored position.
      rb->isKinematic = false;
      rb->SetVelocity({0, 0, 0});
      rb->SetAngularVelocity({0, 0, 0});
    }
  }
}

}  // namespace tv
