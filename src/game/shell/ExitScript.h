#pragma once
// The back key (escape on the desktop): quits when released.
#include "platform/core/Component.h"

namespace tv {

class ExitScript : public Component {
 public:
  void OnFrame() override;
};

}  // namespace tv
