/*
 * Detects the player's car at a checkpoint and asks ParkourMission whether this was the one due.
 * If so, the checkpoint disarms itself and hides its marker and read-out; ResetCheckpoint arms it
 * again. Until then OnFrame keeps the distance to the current car up to date.
 */
#include "game/stunts/CheckPoint_Stunts.h"

#include <glm/glm.hpp>

#include "game/stunts/ParkourMission.h"
#include "game/stunts/StuntsMissionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"

namespace tv {

// A car has several colliders and the one that touches may be untagged, so the tag of the body it
// is attached to counts as well.
bool IsPlayerCollider(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) return true;
  Rigidbody* rb = other.attachedRigidbody();
  return rb && rb->gameObject()->CompareTag("Player");
}

void CheckPoint_Stunts::RegisterOperations() {
  Field("distance", &CheckPoint_Stunts::distance);
  Field("DestinationTrigger", &CheckPoint_Stunts::DestinationTrigger);
  Field("Checkpoint_Visual", &CheckPoint_Stunts::Checkpoint_Visual);
  Field("checkpointAudio", &CheckPoint_Stunts::checkpointAudio);
  Field("checkpointIndex", &CheckPoint_Stunts::checkpointIndex);
  Field("distanceValue", &CheckPoint_Stunts::distanceValue);
  Field("boxCollider", &CheckPoint_Stunts::boxCollider);
  Op("ResetCheckpoint", &CheckPoint_Stunts::ResetCheckpoint);
}

// The box is always taken from this object, replacing an assigned one, while the sound and the
// destination are filled in only when unset. Missing parts are logged and not fatal, since later
// code tests each one.
void CheckPoint_Stunts::OnCreate() {
  boxCollider = GetComponent<BoxCollider>();
  if (!checkpointAudio) checkpointAudio = GetComponent<AudioSource>();
  if (!DestinationTrigger) DestinationTrigger = transform();
  const std::string& name = gameObject()->name();
  if (!Checkpoint_Visual) log().Warning("Checkpoint_Visual not assigned on " + name);
  if (!boxCollider) log().Error("BoxCollider not found on Checkpoint " + name);
  if (!checkpointAudio) log().Warning("AudioSource not assigned or found on " + name);
}

void CheckPoint_Stunts::OnFrame() {
  GameObject* marker = Checkpoint_Visual.get();
  // A hidden marker means the checkpoint has been passed or is not shown, so nothing is measured.
  if (!marker || !marker->activeSelf()) return;
  StuntsMissionManager* manager = StuntsMissionManager::instance.get();
  // The car is fetched from the manager each frame, so a replaced car is picked up at once.
  GameObject* car = manager ? manager->currentPlayer.get() : nullptr;
  if (!car) return;
  player = car->transform();
  Transform* target = DestinationTrigger ? DestinationTrigger.get() : transform();
  distanceValue = glm::distance(target->position(), car->transform()->position());
  // The cast drops the fraction: 37.9 shows as "Distance = 37M".
  if (Text* t = distance.get()) t->text = "Distance = " + std::to_string(int(distanceValue)) + "M";
}

void CheckPoint_Stunts::OnTriggerEnter(Collider& other) {
  if (!IsPlayerCollider(other)) return;
  ParkourMission* course = ParkourMission::instance.get();
  if (!course) return;
  // The course decides the order. A refused pass changes nothing here, so the checkpoint stays
  // armed for when its turn comes.
  if (course->RegisterCheckpointPass(checkpointIndex)) {
    log().Infof("Player entered CORRECT Checkpoint: {}", checkpointIndex);
    // With the box off, driving through again cannot register a second pass.
    if (BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
    if (GameObject* marker = Checkpoint_Visual.get()) marker->SetActive(false);
    if (AudioSource* a = checkpointAudio.get()) a->Play();
    if (Text* t = distance.get()) t->gameObject()->SetActive(false);
  } else {
    log().Infof("Player entered Checkpoint: {}, but it wasn't the next expected one.", checkpointIndex);
  }
}

// Undoes the three switches made by a correct pass; keep the two in step.
void CheckPoint_Stunts::ResetCheckpoint() {
  if (BoxCollider* box = boxCollider.get()) box->SetEnabled(true);
  if (GameObject* marker = Checkpoint_Visual.get()) marker->SetActive(true);
  if (Text* t = distance.get()) t->gameObject()->SetActive(true);
}

}  // namespace tv
