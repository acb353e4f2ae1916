#pragma once
// Developer button: straight to the main menu, without the loading panel.
#include "platform/core/Component.h"

namespace tv {

class demoscene_Test : public Component {
 public:
  void Next_Scene();
  void RegisterOperations() override { Op("Next_Scene", &demoscene_Test::Next_Scene); }
};

}  // namespace tv
