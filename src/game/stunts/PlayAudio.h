#pragma once
// A sound zone: plays `aud` while the player's car is inside the trigger.
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

namespace tv {

class PlayAudio : public Component {
 public:
  Ref<AudioSource> aud;

  void RegisterOperations() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
};

}  // namespace tv
