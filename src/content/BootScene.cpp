// "Boot": the splash, and the objects that live for the whole run (the garage catalogue and its
// car models, Data_Info_Handler with the vehicle container, the ad coordinator).
#include "content/ContentFiles.h"
#include "content/AdsObjects.h"
#include "content/SceneBuilders.h"
#include "content/UiBuilder.h"
#include "game/ads/AdsManager.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/SceneNames.h"
#include "game/shell/Splash.h"
#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv::content {

void BuildGarageObjects(World& w, ContentState& state) {
  Engine& engine = w.engine();
  Catalogue catalogue;
  if (AssetFolder* assets = engine.Get<AssetFolder>()) catalogue = LoadCatalogue(*assets, engine.log());
  else engine.log().Error("Boot: no content folder; the garage is empty");
  state.garage = BuildGarage(w, catalogue);

  // Kept for the run: Data_Info_Handler marks its object itself when it starts. The vehicle
  // container sits on the same object so the driving scenes keep reaching its entries.
  GameObject* data = w.CreateObject("Data_Info_Handler");
  auto* handler = data->AddComponent<Data_Info_Handler>();
  handler->garageData = state.garage.garage;
  handler->PathName = catalogue.saveFolder;
  data->AddComponent<Vehicles_Data_Container>()->vehicle = state.garage.entries;
}

void BuildBoot(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  BuildGarageObjects(w, state);

  BuildAdsObjects(w);

  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->clearColor = {0.05f, 0.05f, 0.08f, 1};

  // The splash over the whole window (assets/ui/boot_splash.json); Splash starts the menu's load.
  LoadContentFile(w, "ui/boot_splash.json", nullptr).Require<Splash>("Canvas/Splash");
}

}  // namespace tv::content
