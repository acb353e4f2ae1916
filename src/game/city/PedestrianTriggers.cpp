#include "game/city/PedestrianTriggers.h"

#include "game/city/Gameplay_Handler.h"
#include "game/city/PlayerContact.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tv {

namespace {
// The speed shown when the player's car entered, when it is fast enough to matter.
bool FastPlayer(Collider& other, int& speed) {
  if (!city::IsPlayer(other)) return false;
  auto shown = city::DashboardSpeed(other);
  if (!shown) return false;
  speed = *shown;
  return speed >= kPedestrianReactKmh;
}

Gameplay_Handler* VoiceAt(Transform* where) {
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  if (h && h->StreetFx) h->StreetFx->transform()->SetPosition(where->position());
  return h;
}
}  // namespace

void FemalePadestrian::OnTriggerEnter(Collider& other) {
  if (!FastPlayer(other, speed)) return;
  if (Gameplay_Handler* h = VoiceAt(transform())) h->PlayFemaleSound();
}

void MalePadestrian::OnTriggerEnter(Collider& other) {
  if (!FastPlayer(other, speed)) return;
  if (Gameplay_Handler* h = VoiceAt(transform())) h->PlayMaleSound();
}

void RagdollConverter::RegisterOperations() {
  Field("Pedestrian", &RagdollConverter::Pedestrian);
  Field("Ragdoll", &RagdollConverter::Ragdoll);
  Field("speed", &RagdollConverter::speed);
}

void RagdollConverter::OnTriggerEnter(Collider& other) {
  if (!FastPlayer(other, speed)) return;
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  if (!h) return;
  // One death per walker, even when several colliders of the car enter in the same step.
  if (GameObject* walker = Pedestrian.get(); !walker || !walker->activeInHierarchy()) return;
  h->ragDollPrefab = Ragdoll;
  h->Pedestrian = Pedestrian;
  h->Pedestriancol = gameObject()->GetComponent<Collider>();
  h->PlayDeath();
}

}  // namespace tv
