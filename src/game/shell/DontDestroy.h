#pragma once
// Keeps its object through scene changes from its first frame on.
#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace tv {

class DontDestroy : public Component {
 public:
  void OnStart() override { world().MarkPersistent(gameObject()); }
};

}  // namespace tv
