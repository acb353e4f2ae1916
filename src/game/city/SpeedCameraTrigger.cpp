/*
 * Judges a player's car crossing the camera by the speed its dashboard shows and sends the outcome
 * to the HUD through `Gameplay_Handler`. The start writes the sign; entering the trigger then
 * pays, or flashes and starts the failure animation, or does nothing. The reward reaches the
 * progress store even when there is no HUD handler.
 */
#include "game/city/SpeedCameraTrigger.h"

#include "platform/core/GameObject.h"

#include "game/city/Gameplay_Handler.h"
#include "game/city/PlayerContact.h"
#include "game/data/Keys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"

namespace tv {

void SpeedCameraTrigger::RegisterOperations() {
  Field("Parent", &SpeedCameraTrigger::Parent);
  Field("RewardText", &SpeedCameraTrigger::RewardText);
  Field("RequiredSpeedText", &SpeedCameraTrigger::RequiredSpeedText);
  Field("reward", &SpeedCameraTrigger::reward);
  Field("MaxSpeed", &SpeedCameraTrigger::MaxSpeed);
  Field("speed", &SpeedCameraTrigger::speed);
}

void SpeedCameraTrigger::OnStart() {
  if (RewardText) RewardText->text = "Reward: " + std::to_string(reward) + "$";
  if (RequiredSpeedText) RequiredSpeedText->text = std::to_string(MaxSpeed) + " KMPH";
}

void SpeedCameraTrigger::OnTriggerEnter(Collider& other) {
  // Several colliders of one car can enter in the same step: a camera already paid is gone.
  if (!city::IsPlayer(other) || !gameObject()->activeInHierarchy()) return;
  auto shown = city::DashboardSpeed(other);
  if (!shown) return;
  speed = *shown;
  Gameplay_Handler* h = Gameplay_Handler::instance.get();
  auto flash = [h] {
    if (!h) return;
    if (GameObject* f = h->FlashScreen.get()) f->SetActive(true);
    if (AudioSource* a = h->FlashAudio.get()) a->Play();
  };
  // Tested first, so reaching the limit exactly pays. With MaxSpeed 60, a speed of 60 pays, 59 and
  // 41 only flash, and 40 passes.
  if (speed >= MaxSpeed) {
    flash();
    if (h && h->SpeedCamRewardText) h->SpeedCamRewardText->text = "+" + std::to_string(reward);
    if (h) h->SpeedCamSuccess();
    Store& store = ProgressStore(engine());
    keys::Set(store, keys::TotalCash, keys::Get(store, keys::TotalCash) + reward);
    // Switching the camera off keeps the reward single: the active check at the top turns later
    // contacts away.
    if (GameObject* p = Parent.get()) p->SetActive(false);
    else gameObject()->SetActive(false);
  } else if (speed > kNoticeAbove) {
    flash();
    if (!h) return;
    // Both numbers are written before the animation goes on, so it opens with this pass's figures.
    if (h->SpeedCamCurrentSpeedText) h->SpeedCamCurrentSpeedText->text = std::to_string(speed) + " KM/h";
    if (h->SpeedCamRequiredSpeedText) h->SpeedCamRequiredSpeedText->text = std::to_string(MaxSpeed) + " KM/h";
    if (GameObject* anim = h->SpeedCamFailedAnim.get()) anim->SetActive(true);
  }
}

}  // namespace tv
