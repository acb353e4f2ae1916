/*
 * Reports the player's car entering a fail volume to the mission manager, once per failure. A hit
 * disarms the volume and leaves it with ParkourMission as the one to re-arm. The manager later
 * finds it there and calls ResetTrigger, which restores the flag and the collider.
 */
#include "game/stunts/StuntsLevelFailed_Trigger.h"

#include "game/stunts/CheckPoint_Stunts.h"
#include "game/stunts/ParkourMission.h"
#include "game/stunts/StuntsMissionManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

void StuntsLevelFailed_Trigger::RegisterOperations() {
  Field("failCollider", &StuntsLevelFailed_Trigger::failCollider);
  Field("triggeredThisFail", &StuntsLevelFailed_Trigger::triggeredThisFail);
  Op("ResetTrigger", &StuntsLevelFailed_Trigger::ResetTrigger);
}

void StuntsLevelFailed_Trigger::OnCreate() {
  // Replaces whatever the field held before; the collider has to be on this same object.
  failCollider = GetComponent<Collider>();
  if (!failCollider) log().Error("No Collider found on StuntsLevelFailed_Trigger: " + gameObject()->name());
}

void StuntsLevelFailed_Trigger::OnTriggerEnter(Collider& other) {
  if (!IsPlayerCollider(other) || triggeredThisFail) return;
  StuntsMissionManager* manager = StuntsMissionManager::instance.get();
  // Checked before any state changes: without a manager the volume stays armed instead of being
  // spent on a failure that is not handled.
  if (!manager) {
    log().Error("StuntsMissionManager instance not found on mission fail!");
    return;
  }
  triggeredThisFail = true;
  if (Collider* c = failCollider.get()) c->SetEnabled(false);
  // A course has a volume under every jump: the one that fired is the one to re-arm after the
  // retry, or the car would fall through it unnoticed the next time.
  if (ParkourMission* course = ParkourMission::instance.get()) course->levelFailTrigger = this;
  log().Info("Player failed the mission via Trigger.");
  // Called last, so that the volume is already disarmed and registered when the failure is
  // handled.
  manager->HandleMissionFail();
}

void StuntsLevelFailed_Trigger::ResetTrigger() {
  log().Infof("Resetting Trigger: {}. Current triggeredThisFail = {}", gameObject()->name(),
              triggeredThisFail ? "True" : "False");
  // Cleared even when the collider is missing, since the flag alone also blocks OnTriggerEnter.
  triggeredThisFail = false;
  if (Collider* c = failCollider.get()) {
    c->SetEnabled(true);
    log().Infof("Collider enabled state after reset: {}", c->enabled() ? "True" : "False");
  } else {
    log().Error("FailCollider is NULL on " + gameObject()->name() + " during ResetTrigger!");
  }
  log().Infof("After reset: triggeredThisFail = {}", triggeredThisFail ? "True" : "False");
}

}  // namespace tv
