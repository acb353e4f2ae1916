// Cost of the frame loop per object: N objects, each with a component whose frame hook is
// empty, run for F whole frames on a manual clock. Prints ns per object per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace {

class Empty : public tv::Component {
 public:
  void OnFrame() override {}
};

int EnvInt(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

}  // namespace

int main() {
  int nodes = EnvInt("NODES", 10000), frames = EnvInt("FRAMES", 2000);
  tv::ManualClock clock(60);
  tv::Engine engine(clock);
  for (int i = 0; i < nodes; ++i) engine.world().CreateObject("Node")->AddComponent<Empty>();
  engine.StepFrame(1);  // starts and list merges happen here, outside the timing
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) engine.StepFrame(1);
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  std::printf("BENCH frame_hook_ns %.3f ns\n", 1000.0 * us / frames / nodes);
  std::printf("BENCH frame_hook_us_per_frame %.2f us\n", us / frames);
  return 0;
}
