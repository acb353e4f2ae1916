// Cost of running tweens: N objects each with a looping scale tween (the menu's bounces and
// pulses), run for F frames on a manual clock, beside the same objects with an empty frame hook.
// Prints ns per tween per frame and the ratio to the empty hook.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/tween/TweenAnimation.h"

namespace {

class Empty : public tv::Component {
 public:
  void OnFrame() override {}
};

int EnvInt(const char* name, int def) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : def;
}

template <class Setup>
double NsPerObjectFrame(int nodes, int frames, Setup setup) {
  tv::ManualClock clock(60);
  tv::Engine engine(clock);
  for (int i = 0; i < nodes; ++i) setup(engine.world().CreateObject("Node"));
  engine.StepFrame(1);
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) engine.StepFrame(1);
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
  return ns / frames / nodes;
}

}  // namespace

int main() {
  int nodes = EnvInt("NODES", 5000), frames = EnvInt("FRAMES", 1000);
  double tween = NsPerObjectFrame(nodes, frames, [](tv::GameObject* o) {
    auto* t = o->AddComponent<tv::TweenAnimation>();
    t->kind = tv::TweenAnimation::Kind::Scale;
    t->from = glm::vec4(1);
    t->to = glm::vec4(1.2f);
    t->loops = -1;
    t->loopType = tv::TweenAnimation::LoopType::Yoyo;
    t->ease = tv::Ease::InOutSine;
  });
  double empty = NsPerObjectFrame(nodes, frames, [](tv::GameObject* o) { o->AddComponent<Empty>(); });
  std::printf("BENCH tween_scale_ns %.3f ns\n", tween);
  std::printf("BENCH empty_hook_ns %.3f ns\n", empty);
  std::printf("RATIO tween_vs_empty_hook %.2f\n", empty > 0 ? tween / empty : 0.0);
  return 0;
}
