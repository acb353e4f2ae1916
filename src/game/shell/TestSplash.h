#pragma once
// Developer shortcut scene: loads the flagged scene directly (no loading panel) when it starts.
#include "platform/core/Component.h"

namespace tv {

class TestSplash : public Component {
 public:
  bool mainMenu = false;
  bool Gameplay = false;
  bool Stunts = false;

  void OnStart() override;
};

}  // namespace tv
