/*
 * Records the inputs of the car it sits on, one entry per physics step, until Finish closes the
 * run. Note stamps events with the current input count, so they line up with the steps on replay.
 */
#include "game/stunts/GhostRecorder.h"

#include "platform/core/Engine.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void GhostRecorder::OnPhysicsStep() {
  auto* car = GetComponent<VehicleController>();
  if (!car || run.finished()) return;
  car->externalController = true;
  if (car->canControl) car->ReadPlayerInputs(time().fixedDeltaTime());
  else car->throttleInput = car->brakeInput = car->steerInput = car->handbrakeInput = car->boostInput = 0;
  GhostInput in = GhostInput::From(*car);
  // The car gets back the values that were stored, which keeps the live drive and the replay on
  // the same inputs.
  in.ApplyTo(*car);
  run.inputs.push_back(in);
}

void GhostRecorder::Note(GhostEvent::Kind kind) {
  GhostEvent ev;
  // Before the first recorded step this is 0, so the event precedes the first input.
  ev.step = int64_t(run.inputs.size());
  ev.kind = kind;
  ev.position = transform()->position();
  ev.rotation = transform()->rotation();
  if (kind == GhostEvent::Kind::Start && run.startStep < 0) run.startStep = ev.step;
  run.events.push_back(ev);
}

void GhostRecorder::Finish(const std::string& clockText) {
  // The first finish stands; a repeated call changes neither step nor time.
  if (run.finished()) return;
  run.finishStep = int64_t(run.inputs.size());
  run.finishTime = clockText;
}

}  // namespace tv
