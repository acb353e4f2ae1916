#pragma once
// On the player's car: every pick-up tagged "Collect" it touches pays 50 cash and shows the
// confetti for 3 s of game time.
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace tv {

class Cashcollectorstunts : public Component {
 public:
  Ref<GameObject> confetti;

  void RegisterOperations() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Task HideConfettiLater();
};

}  // namespace tv
