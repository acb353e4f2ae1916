/*
 * Reacts to the player's car touching props and zones, mostly by showing or hiding referenced
 * objects. Each handler first filters for the player, so other traffic has no effect. The mirror
 * and the impact sound keep state to limit what repeated contacts do, while the reverb zone, gate
 * and city block simply follow enter and exit.
 */
#include "game/city/CityProps.h"

#include "game/ads/AdsManager.h"
#include "game/city/PlayerContact.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/SceneNames.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace tv {

namespace {
// A null reference is ignored, so a field left unset in the scene turns that part of the prop into
// a no-op.
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
bool PlayerHit(const Collision& c) { return city::IsPlayer(c.gameObject) || (c.collider && city::IsPlayer(*c.collider)); }
}  // namespace

void BrokenMirror::RegisterOperations() {
  Field("MirrorPlane", &BrokenMirror::MirrorPlane);
  Field("MirrorBroken", &BrokenMirror::MirrorBroken);
}

void BrokenMirror::OnTriggerEnter(Collider& other) {
  if (!city::IsPlayer(other)) return;
  // The mirror's own box collider doubles as its broken flag. Without one, every contact repeats
  // the same swap, with the same result.
  if (auto* box = gameObject()->GetComponent<BoxCollider>()) {
    if (!box->enabled()) return;  // broken already
    box->SetEnabled(false);
  }
  Show(MirrorPlane, false);
  Show(MirrorBroken, true);
}

void CollisionSoundPlay::RegisterOperations() { Field("sound", &CollisionSoundPlay::sound); }

void CollisionSoundPlay::OnCollisionEnter(const Collision& c) {
  if (!PlayerHit(c)) return;
  if (AudioSource* s = sound.get()) s->Play();
  // Only the first hit starts the countdown to switching off. A second hit at 5 s replays the
  // sound, but the object still goes at 7 s.
  if (!played_) StartCoroutine(SwitchOff());
  played_ = true;
}

Task CollisionSoundPlay::SwitchOff() {
  co_await WaitSeconds(kOffAfter);
  gameObject()->SetActive(false);
}

void EnableReverbZone::RegisterOperations() { Field("ReverbZone", &EnableReverbZone::ReverbZone); }
// Hidden at start, so reverb waits until the car enters.
void EnableReverbZone::OnStart() { Show(ReverbZone, false); }
void EnableReverbZone::OnTriggerEnter(Collider& other) {
  if (city::IsPlayer(other)) Show(ReverbZone, true);
}
void EnableReverbZone::OnTriggerExit(Collider& other) {
  if (city::IsPlayer(other)) Show(ReverbZone, false);
}

void GateOpener_Audio::RegisterOperations() {
  Field("aud", &GateOpener_Audio::aud);
  Field("CanPlayAudio", &GateOpener_Audio::CanPlayAudio);
  Op("PlayGateClip", &GateOpener_Audio::PlayGateClip);
}
void GateOpener_Audio::OnTriggerEnter(Collider& other) {
  if (city::IsPlayer(other)) CanPlayAudio = true;
}
void GateOpener_Audio::OnTriggerExit(Collider& other) {
  if (city::IsPlayer(other)) CanPlayAudio = false;
}
// Called by name through the registered operation; the clip is heard only if the player is in the
// zone at that moment.
void GateOpener_Audio::PlayGateClip() {
  if (CanPlayAudio && aud) aud->Play();
}

void City_Optimisation::RegisterOperations() { Field("CityBlock", &City_Optimisation::CityBlock); }
void City_Optimisation::OnTriggerEnter(Collider& other) {
  if (city::IsPlayer(other)) Show(CityBlock, true);
}
void City_Optimisation::OnTriggerExit(Collider& other) {
  if (city::IsPlayer(other)) Show(CityBlock, false);
}

void RestartTrigger::OnTriggerEnter(Collider& other) {
  if (!city::IsPlayer(other)) return;
  if (auto* loader = LoadingManager::instance.get()) loader->LoadScene(scenes::Gameplay_City);
  else log().Error("RestartTrigger: no LoadingManager; cannot restart the city");
  // The callback holds the log pointer and not this component, because it may run after the scene
  // load requested above has removed the trigger.
  Log* l = &log();
  if (AdsManager* ads = AdsManager::instance.get())
    ads->ExecuteAfterGamePlayAdOrImmediately([l] { l->Info("] Test UI: Complete Interstitial Presentation..."); });
}

}  // namespace tv
