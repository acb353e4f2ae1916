#pragma once
// Drives a car from a recorded run, step for step. As the player (a replay of the player's own
// car) it presses the engine start and the retry where the run did; as a ghost (a translucent
// second car) it starts its own engine and is put back where the run's car was put back.
#include "game/stunts/GhostRun.h"
#include "platform/core/Component.h"

namespace tv {

class GhostPlayer : public Component {
 public:
  enum class Mode { Player, Ghost };
  GhostRun run;
  Mode mode = Mode::Ghost;
  size_t nextStep = 0;   // the recorded step to apply next
  size_t nextEvent = 0;

  void OnStart() override;
  void OnPhysicsStep() override;
  bool done() const { return nextStep >= run.inputs.size(); }

 private:
  void FireEventsUpTo(int64_t step);
};

}  // namespace tv
