/*
 * Steps a failed speed-camera notice through its stages by switching objects on and off. Three
 * small components forward their one operation to the shared handler through `instance` and do
 * nothing while it is empty. A step hides only what the step before it showed, so they need the
 * order current speed, required speed, reset.
 */
#include "game/city/SpeedCamFailedAnimHandler.h"

#include "game/city/Gameplay_Handler.h"
#include "platform/core/GameObject.h"

namespace tv {

namespace {
// An empty reference is skipped, so a stage may be left unassigned.
void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void SpeedCamFailedAnimHandler::RegisterOperations() {
  Field("WarningText", &SpeedCamFailedAnimHandler::WarningText);
  Field("CurrentSpeed", &SpeedCamFailedAnimHandler::CurrentSpeed);
  Field("RequiredSpeed", &SpeedCamFailedAnimHandler::RequiredSpeed);
  Op("ShowCurrentSpeed", &SpeedCamFailedAnimHandler::ShowCurrentSpeed);
  Op("ShowRequiredSpeed", &SpeedCamFailedAnimHandler::ShowRequiredSpeed);
  Op("ResetAnimSettings", &SpeedCamFailedAnimHandler::ResetAnimSettings);
}

void SpeedCamFailedAnimHandler::ShowCurrentSpeed() {
  Show(WarningText, false);
  Show(CurrentSpeed, true);
}

void SpeedCamFailedAnimHandler::ShowRequiredSpeed() {
  Show(RequiredSpeed, true);
  Show(CurrentSpeed, false);
}

// The warning comes back before the animation object goes off, so the next failure opens with it.
void SpeedCamFailedAnimHandler::ResetAnimSettings() {
  Show(WarningText, true);
  Show(RequiredSpeed, false);
  if (Gameplay_Handler* h = Gameplay_Handler::instance.get()) Show(h->SpeedCamFailedAnim, false);
}

void flashScript::DisableFlash() { gameObject()->SetActive(false); }

void enableCurrentSpeed::EnableCurrentSpeed() {
  if (auto* h = SpeedCamFailedAnimHandler::instance.get()) h->ShowCurrentSpeed();
}
void enableRequiredSpeed::EnableRequiredSpeed() {
  if (auto* h = SpeedCamFailedAnimHandler::instance.get()) h->ShowRequiredSpeed();
}
void resetAnimation::ResetAnim() {
  if (auto* h = SpeedCamFailedAnimHandler::instance.get()) h->ResetAnimSettings();
}

}  // namespace tv
