/*
 * Labels a driving scene from the keys in the progress store and takes the player back to the main
 * menu. OnStart picks the wording by scene name and logs it; a scene it does not know gets two
 * empty labels.
 */
#include "content/DrivingPlaceholder.h"

#include "game/ads/AdsManager.h"
#include "game/data/Keys.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/SceneNames.h"
#include "platform/core/Engine.h"

namespace tv::content {

void DrivingPlaceholder::OnStart() {
  Store& store = ProgressStore(engine());
  const std::string& scene = engine().scenes().activeSceneName();
  std::string mode, level;
  if (scene == scenes::Gameplay_City) {
    mode = keys::Get(store, keys::PoliceChaseGameplay) == 1 ? "Police chase" : "Free roam";
  } else if (scene == scenes::Gameplay_Stunts) {
    mode = keys::Get(store, keys::GamePlayToStunts) == 1 ? "Stunts (from the city)" : "Stunts";
    // The stored event index counts from zero, so 0 reads "Level 1".
    level = "Level " + std::to_string(keys::Get(store, keys::CurrentSelectedStuntEvent) + 1);
  } else if (scene == scenes::Gameplay_Parking) {
    mode = keys::Get(store, keys::GamePlayToParking) == 1 ? "Parking (from the city)" : "Parking";
    level = "Level " + std::to_string(keys::Get(store, keys::CurrentSelectedParkingEvent) + 1);
  }
  if (ModeText) ModeText->text = mode;
  if (LevelText) LevelText->text = level;
  log().Infof("{}: {}{}{}", scene, mode, level.empty() ? "" : ", ", level);
}

void DrivingPlaceholder::HomeBtn() {
  if (LoadingManager* loader = LoadingManager::instance.get()) loader->LoadScene(scenes::MainMenu);
  else log().Error("DrivingPlaceholder: no LoadingManager; cannot go home");
  // The ad step runs even when no loader was found, and its callback is empty because the scene
  // change does not wait for it.
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterGamePlayAdOrImmediately([] {});
}

}  // namespace tv::content
