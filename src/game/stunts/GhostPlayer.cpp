/*
 * Replays a recorded run on the car this component sits on, one input per physics step. OnStart
 * fires the events noted before the first input; after that, each step applies its input, advances
 * the counter and fires the events due before the next one. So an event with step 50 fires right
 * after inputs[49] has been applied.
 */
#include "game/stunts/GhostPlayer.h"

#include "game/stunts/StuntsMissionManager.h"
#include "game/stunts/TimeManager.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

void GhostPlayer::OnStart() { FireEventsUpTo(0); }

void GhostPlayer::OnPhysicsStep() {
  auto* car = GetComponent<VehicleController>();
  if (!car) return;
  // Set on each step so that the recorded inputs drive the car, not its own reading of the
  // controls.
  car->externalController = true;
  if (nextStep < run.inputs.size()) {
    run.inputs[nextStep].ApplyTo(*car);
  } else {
    // Past the last input the car brakes, in either mode, while nextStep goes on counting and
    // done() stays true.
    GhostInput stop;
    stop.brake = 255;
    stop.ApplyTo(*car);
  }
  ++nextStep;
  // Events noted between two recorded steps come before the car's next step.
  FireEventsUpTo(int64_t(nextStep));
}

void GhostPlayer::FireEventsUpTo(int64_t step) {
  for (; nextEvent < run.events.size() && run.events[nextEvent].step <= step; ++nextEvent) {
    const GhostEvent& ev = run.events[nextEvent];
    auto* car = GetComponent<VehicleController>();
    if (mode == Mode::Player) {
      StuntsMissionManager* m = StuntsMissionManager::instance.get();
      // Without a manager the event is skipped for good, because the loop still moves nextEvent
      // on.
      if (!m) continue;
      if (ev.kind == GhostEvent::Kind::Start) {
        // The engine-start button with everything bound to it (the clock too), as the player pressed it.
        Button* b = m->EngineStart_Btn ? m->EngineStart_Btn->GetComponent<Button>() : nullptr;
        if (!b || !b->Press()) {
          m->StartVehicleEngine();
          if (TimeManager* clock = TimeManager::instance.get()) clock->startTimer();
        }
      } else {
        m->RetryMissionFromLastCheckpoint();
      }
    } else if (ev.kind == GhostEvent::Kind::Start) {
      if (car) car->StartEngine();
    } else {
      // A retry is replayed by restoring the recorded pose, so the ghost needs no checkpoint of
      // its own.
      transform()->SetPosition(ev.position);
      transform()->SetRotation(ev.rotation);
      if (auto* rb = GetComponent<Rigidbody>()) {
        rb->isKinematic = false;
        rb->SetVelocity({0, 0, 0});
        rb->SetAngularVelocity({0, 0, 0});
      }
    }
  }
}

}  // namespace tv
