/*
 * Pays for a touched pick-up straight into the stored cash total, then shows the confetti and
 * leaves a coroutine to hide it. The confetti is optional: without it the cash is still paid.
 */
#include "game/stunts/Cashcollectorstunts.h"

#include "platform/core/GameObject.h"

#include "game/data/Keys.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace tv {

void Cashcollectorstunts::RegisterOperations() { Field("confetti", &Cashcollectorstunts::confetti); }

void Cashcollectorstunts::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Collect")) return;
  Store& store = ProgressStore(engine());
  keys::Set(store, keys::TotalCash, keys::Get(store, keys::TotalCash) + 50);
  if (GameObject* c = confetti.get()) {
    c->SetActive(true);
    StartCoroutine(HideConfettiLater());
  }
}

Task Cashcollectorstunts::HideConfettiLater() {
  co_await WaitSeconds(3);
  // Looked up again because the object may have gone during the wait.
  if (GameObject* c = confetti.get()) c->SetActive(false);
}

}  // namespace tv
