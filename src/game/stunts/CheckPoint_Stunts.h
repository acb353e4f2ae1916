#pragma once
// A checkpoint of a stunt course: a box trigger with a marker, a distance read-out and a sound.
// Passing it in order moves the course's respawn point here.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

namespace tv {

class CheckPoint_Stunts : public Component {
 public:
  Ref<Text> distance;                 // "Distance = 37M"
  Ref<Transform> DestinationTrigger;  // respawn point and distance target; this object when unset
  Ref<GameObject> Checkpoint_Visual;  // the marker
  Ref<AudioSource> checkpointAudio;   // the one on this object when unset
  int checkpointIndex = -1;           // given by the course
  Ref<Transform> player;              // the player's car, cached
  float distanceValue = 0;            // metres, last measured
  Ref<BoxCollider> boxCollider;

  void RegisterOperations() override;
  void OnCreate() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void ResetCheckpoint();
};

// True when the collider belongs to the player's car: its object, or the body it is part of,
// is tagged "Player".
bool IsPlayerCollider(Collider& other);

}  // namespace tv
