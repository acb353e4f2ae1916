/*
 * Starts and stops the filling of the bay as colliders tagged Player enter and leave. It only sets
 * the stage in Parking_Missions_Manager, whose OnFrame does the filling and ends the mission.
 */
#include "game/parking/ParkingOuterTrigger.h"

#include "game/parking/ParkingMission_Handler.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace tv {

void ParkingOuterTrigger::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  Parking_Missions_Manager* m = Parking_Missions_Manager::instance.get();
  if (!m) return;
  // The manager keeps this box so that it can switch it off once the bay is full.
  m->parkingTrigger = GetComponent<BoxCollider>();
  if (ParkingMission_Handler* h = ParkingMission_Handler::instance.get())
    if (GameObject* arrow = h->Arrow_3D.get()) arrow->SetActive(false);
  if (AudioSource* tune = m->ParkingTune.get()) tune->Play();
  if (Image* fill = m->ParkingFillEffect.get()) {
    fill->SetEnabled(true);
    fill->fillAmount = 0;
  }
  m->StartFilling = true;
}

// Leaving throws the progress away: after 2 s inside the fill stands at 0.6, and the next entry
// begins at 0 again.
void ParkingOuterTrigger::OnTriggerExit(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  Parking_Missions_Manager* m = Parking_Missions_Manager::instance.get();
  if (!m) return;
  if (ParkingMission_Handler* h = ParkingMission_Handler::instance.get())
    if (GameObject* arrow = h->Arrow_3D.get()) {
      // The arrow is shown first, then its animations are restarted from the beginning.
      arrow->SetActive(true);
      m->PlayAnimations(arrow);
    }
  if (Image* fill = m->ParkingFillEffect.get()) {
    fill->SetEnabled(false);
    fill->fillAmount = 0;
  }
  m->StartFilling = false;
  if (AudioSource* tune = m->ParkingTune.get()) tune->Stop();
}

}  // namespace tv
