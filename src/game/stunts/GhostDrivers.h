#pragma once
// The two ends of a ghost run, stepped by StuntGhost's physics step. StuntGhost's object is
// built with the scene, before any car, so its step runs before the cars' own: what it writes
// into a car at step k is what that car drives with at step k, and an event noted between two
// steps (the engine start, a retry) is replayed before the same step.
#include "game/stunts/GhostRun.h"
#include "platform/core/Ref.h"

namespace tv {

class VehicleController;

// Takes the player's inputs, rounds them to what a ghost file holds, drives the car with exactly
// those and keeps them.
struct GhostRecorder {
  Ref<VehicleController> car;
  GhostRun run;

  void Step(float dt);
  void Note(GhostEvent::Kind kind);
  void Finish(const std::string& clockText);
};

// Drives a car from a recorded run. As the player (a replay on the player's own car) it presses
// the engine start and the retry where the run did; as a ghost (a translucent second car) it
// starts its own engine and is put back where the run's car was put back.
struct GhostPlayer {
  enum class Mode { Player, Ghost };
  Ref<VehicleController> car;
  GhostRun run;
  Mode mode = Mode::Ghost;
  size_t nextStep = 0;  // the recorded step to apply next
  size_t nextEvent = 0;

  void Step();
  bool done() const { return nextStep >= run.inputs.size(); }

 private:
  void FireEvent(const GhostEvent& ev);
};

}  // namespace tv
