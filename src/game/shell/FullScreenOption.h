#pragma once
// F5 toggles between full screen at the screen's resolution and a 1280 x 720 window.
#include "platform/core/Component.h"

namespace tv {

class FullScreenOption : public Component {
 public:
  void OnFrame() override;
};

}  // namespace tv
