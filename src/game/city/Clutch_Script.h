#pragma once
// A decorative needle that whips round: its angle about the world forward axis is
// tan(timer) × rotation degrees, so it races off towards infinity every half turn of the timer.
#include "platform/core/Component.h"

namespace tv {

class Clutch_Script : public Component {
 public:
  float timer = 0;
  float rotation = 1;

  void OnFrame() override;
  void RegisterOperations() override {
    Field("timer", &Clutch_Script::timer);
    Field("rotation", &Clutch_Script::rotation);
  }
};

}  // namespace tv
