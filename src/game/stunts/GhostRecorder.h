#pragma once
// On the player's car: takes the player's inputs every physics step, rounds them to what a ghost
// file holds, drives the car with exactly those and keeps them, so the run can be replayed.
// Added after the car's controller, so its step runs after the car's: the inputs it writes at
// step k are what the car drives with at step k + 1 (the player replays in the same order).
#include "game/stunts/GhostRun.h"
#include "platform/core/Component.h"

namespace tv {

class GhostRecorder : public Component {
 public:
  GhostRun run;

  void OnPhysicsStep() override;
  // Notes an event before the next recorded step.
  void Note(GhostEvent::Kind kind);
  void Finish(const std::string& clockText);
};

}  // namespace tv
