#include "game/shell/Startpanel.h"

#include <cmath>

#include "game/data/Keys.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/SceneNames.h"
#include "platform/core/Engine.h"

namespace tv {

void Startpanel::RegisterOperations() {
  Field("mainpanel", &Startpanel::mainpanel);
  Field("timerText", &Startpanel::timerText);
  Field("timerleft", &Startpanel::timerleft);
  Op("Freemode", &Startpanel::Freemode);
  Op("ParkingMode", &Startpanel::ParkingMode);
  Op("StuntMode", &Startpanel::StuntMode);
}

void Startpanel::OnStart() {
  engine().time().SetTimeScale(1);
  Store& store = ProgressStore(engine());
  if (keys::Get(store, keys::FirstTime) == 0 && mainpanel) mainpanel->SetActive(true);
}

void Startpanel::OnFrame() {
  Store& store = ProgressStore(engine());
  if (isBtnClicked || keys::Get(store, keys::FirstTime) != 0) return;
  LoadingManager* loader = LoadingManager::instance.get();
  timerleft -= time().deltaTime();
  if (timerText) timerText->text = "Auto Hide: " + std::to_string(int(std::nearbyint(timerleft)));
  if (timerleft < 0) {
    if (mainpanel) mainpanel->SetActive(false);
    keys::Set(store, keys::FirstTime, 1);
    timerleft = 0;
    // Another screen already started a scene change: the first run is over, but a second load
    // would fight the one under way.
    if (loader && !loader->SceneName.empty()) return;
    MarkRoute(scenes::Gameplay_City);
    if (loader) loader->LoadScene(scenes::Gameplay_City);
    else log().Error("Startpanel: no LoadingManager; cannot load the city");
  }
}

// The mission scenes offer the way back to the city only when they are a side trip from it, as
// the menu's own launches record it.
void Startpanel::MarkRoute(std::string_view scene) {
  Store& store = ProgressStore(engine());
  bool city = scene == scenes::Gameplay_City;
  if (city || scene == scenes::Gameplay_Stunts) keys::SetFlag(store, keys::GamePlayToStunts, city);
  if (city || scene == scenes::Gameplay_Parking) keys::SetFlag(store, keys::GamePlayToParking, city);
}

void Startpanel::Choose(const char* scene) {
  isBtnClicked = true;
  MarkRoute(scene);
  if (LoadingManager* loader = LoadingManager::instance.get()) loader->LoadScene(scene);
  else log().Error("Startpanel: no LoadingManager; cannot change scene");
  keys::Set(ProgressStore(engine()), keys::FirstTime, 1);
}

void Startpanel::Freemode() { Choose(scenes::Gameplay_City); }
void Startpanel::ParkingMode() { Choose(scenes::Gameplay_Parking); }
void Startpanel::StuntMode() { Choose(scenes::Gameplay_Stunts); }

}  // namespace tv
