#pragma once
// Developer button: quits the application.
#include "platform/core/Component.h"

namespace tv {

class closedemo : public Component {
 public:
  void CloseDemo();
  void RegisterOperations() override { Op("CloseDemo", &closedemo::CloseDemo); }
};

}  // namespace tv
