#pragma once
// The city's small trigger and contact props: a mirror that breaks, a sound on impact that
// switches itself off, the reverb zone, the gate's sound, the block shown only while the car is
// in its zone, and the way back to a fresh city.
#include "platform/core/Component.h"

namespace tv {

class AudioSource;

class BrokenMirror : public Component {
 public:
  Ref<GameObject> MirrorPlane, MirrorBroken;
  void OnTriggerEnter(Collider& other) override;
  void RegisterOperations() override;
};

class CollisionSoundPlay : public Component {
 public:
  Ref<AudioSource> sound;
  static constexpr float kOffAfter = 7;
  void OnCollisionEnter(const Collision& c) override;
  void RegisterOperations() override;

 private:
  Task SwitchOff();
  bool played_ = false;
};

class EnableReverbZone : public Component {
 public:
  Ref<GameObject> ReverbZone;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void RegisterOperations() override;
};

class GateOpener_Audio : public Component {
 public:
  Ref<AudioSource> aud;
  bool CanPlayAudio = false;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void PlayGateClip();
  void RegisterOperations() override;
};

class City_Optimisation : public Component {
 public:
  Ref<GameObject> CityBlock;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void RegisterOperations() override;
};

class RestartTrigger : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tv
