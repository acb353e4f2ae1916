/*
 * Starts the zone's sound when a player collider enters the trigger and stops it when one leaves;
 * other colliders are ignored.
 */
#include "game/stunts/PlayAudio.h"

#include "platform/core/GameObject.h"

#include "game/stunts/CheckPoint_Stunts.h"

namespace tv {

void PlayAudio::RegisterOperations() { Field("aud", &PlayAudio::aud); }

void PlayAudio::OnTriggerEnter(Collider& other) {
  if (IsPlayerCollider(other) && aud) aud->Play();
}

void PlayAudio::OnTriggerExit(Collider& other) {
  if (IsPlayerCollider(other) && aud) aud->Stop();
}

}  // namespace tv
