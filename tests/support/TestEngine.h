#pragma once
// An engine on a manual clock (60 ticks a second) for unit tests.
#include "platform/core/Engine.h"

namespace tv::test {

struct TestEngine {
  ManualClock clock{60};
  Engine engine{clock};
  World& world = engine.world();

  TestEngine() { engine.log().SetEcho(false, false); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.StepFrame(1);
  }
  // Runs frames until `seconds` of clock time have passed (60 frames a second).
  void Seconds(double seconds) { Frames(int(seconds * 60 + 0.5)); }
};

}  // namespace tv::test
