#include "game/city/PolicePursuer.h"

#include "game/city/Gameplay_Handler.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/AIDriver.h"

namespace tv {

void PolicePursuer::OnFrame() {
  auto* ai = gameObject()->GetComponent<AIDriver>();
  if (!ai) return;
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  GameObject* player = h ? h->currentPlayer.get() : nullptr;
  if (!h || !h->CanStartChasing || !player) {
    ai->drive = false;
    return;
  }
  ai->mode = AIDriver::Mode::FollowTarget;
  ai->target = player->transform();
  ai->maxSpeed = chaseSpeed;
  ai->drive = true;
}

}  // namespace tv
