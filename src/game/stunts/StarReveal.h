#pragma once
// The stars of a finished course, shown one after another: up to three star objects, one per
// fixed delay of real time (the completion screen may stand on a stopped clock).
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class StarReveal : public Component {
 public:
  std::vector<Ref<GameObject>> Stars;  // the star objects, in reveal order
  float delay = 0.4f;                  // s of real time between two stars
  int shown = 0;                       // stars revealed so far

  void RegisterOperations() override;
  void OnEnable() override;
  // Hides every star, then reveals `count` of them (clamped to the stars there are); on a
  // hidden screen the reveal waits until the screen is shown.
  void Show(int count);

 private:
  Task Reveal(int count);
  int pending_ = -1;
};

}  // namespace tv
