#pragma once
// A loading overlay that hides itself 2.5 s of real time after each time it is shown, whether or
// not an ad followed (the time runs while the game is paused).
#include "platform/core/Component.h"

namespace tv {

class adLoadingCanvas : public Component {
 public:
  void OnEnable() override;

 private:
  Task HideLater();
};

}  // namespace tv
