/*
 * Drives the world, scheduler, scenes and registered systems through one frame; systems are called
 * in the order they were added.
 */
#include "platform/core/Engine.h"

#include <algorithm>

namespace tv {

Engine::Engine(Clock& clock) : clock_(clock), world_(std::make_unique<World>(*this)), scenes_(*this) {
  time_.Start(clock_.Now());
}

// Left to member order, the scenes, queue and adopted services would go before the world that can
// still reach them.
Engine::~Engine() { world_.reset(); }

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems_, s); }

void Engine::Frame() {
  for (auto* s : systems_) s->BeginFrame();
  // May be 0 on a short frame, which then skips physics entirely.
  int steps = time_.BeginFrame(clock_.Now());
  World& w = *world_;

  w.RunPendingStarts();
  for (int i = 0; i < steps; ++i) {
    time_.BeginFixedStep();
    w.RunPhysicsStepHooks();
    w.scheduler().Run(Scheduler::Phase::FixedStep);
    for (auto* s : systems_) s->Simulate(time_.fixedDeltaTime());
    for (auto* s : systems_) s->DispatchContacts();
    time_.EndFixedStep();
  }
  mainThread_.Drain();
  w.RunFrameHooks();
  w.scheduler().RunInvokes();
  w.scheduler().Run(Scheduler::Phase::Frame);
  w.RunLateFrameHooks();
  for (auto* s : systems_) s->Render();
  w.scheduler().Run(Scheduler::Phase::EndOfFrame);
  w.RunEndOfFrame();
  scenes_.ApplyPendingSwitch();
  scenes_.AdvanceLoads();
  for (auto* s : systems_) s->EndFrame();
}

void Engine::StepFrame(int ticks) {
  // With any other clock, `ticks` has no effect.
  if (auto* manual = dynamic_cast<ManualClock*>(&clock_)) manual->AdvanceTicks(ticks);
  Frame();
}

}  // namespace tv
