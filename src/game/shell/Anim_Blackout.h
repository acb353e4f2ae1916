#pragma once
// Sits on the fade overlay; its fade calls DisableObject when it ends.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class Anim_Blackout : public Component {
 public:
  void RegisterOperations() override { Op("DisableObject", &Anim_Blackout::DisableObject); }
  void DisableObject() { gameObject()->SetActive(false); }
};

}  // namespace tv
