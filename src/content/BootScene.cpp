// "Boot": the splash, and the objects that live for the whole run (the ad coordinator, the online
// services). The garage catalogue is built with the main menu, in its background load under the
// splash: the splash never shows a car, and the first frame comes sooner without the models.
#include "content/ContentFiles.h"
#include "content/AdsObjects.h"
#include "content/SceneBuilders.h"
#include "content/UiBuilder.h"
#include "game/ads/AdsManager.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/shell/DontDestroy.h"
#include "game/flow/SceneNames.h"
#include "game/shell/Splash.h"
#include "game/services/AnalyticsBootstrap.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/InternetChecker.h"
#include "game/services/QualityReadouts.h"
#include "game/services/Remteconfg.h"
#include "platform/ui/Button.h"
#include "platform/core/Engine.h"
#include "platform/io/AssetFolder.h"
#include "platform/interop/NativeReceiver.h"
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

// Kept for the run: the remote configuration (its fetch starts as the object is created), the
// connectivity watchdog over everything with its panel, analytics, the native receiver, and the
// frame-rate read-out (its label hidden: a developer's tool).
void BuildServiceObjects(World& w) {
  GameObject* config = w.CreateObject("Remteconfg");
  config->AddComponent<Remteconfg>();
  config->AddComponent<DontDestroy>();

  GameObject* analytics = w.CreateObject("AnalyticsManager");
  analytics->AddComponent<AnalyticsBootstrap>();
  analytics->AddComponent<AnalyticsManager>();
  analytics->AddComponent<DontDestroy>();

  GameObject* native = w.CreateObject("NativeReceiver");
  native->AddComponent<interop::NativeReceiver>();
  native->AddComponent<DontDestroy>();

  UiBuilder ui(w);
  GameObject* watchdog = ui.MakeCanvas("InternetChecker", 1000);
  auto* checker = watchdog->AddComponent<InternetChecker>();
  watchdog->AddComponent<DontDestroy>();
  GameObject* panel = ui.MakePanel("noInternetPanel", watchdog);
  ui.MakeLabel("NoInternetTitle", panel, Place::Centre({933, 73}, {0, 93}), "No internet connection", 48)->bold = true;
  ui.MakeLabel("NoInternetText", panel, Place::Centre({933, 53}, {0, 27}),
               "The game needs a connection. Check your network and try again.", 25);
  checker->noInternetPanel = panel;
  checker->retryButton = ui.MakeButton("retryButton", panel, Place::Centre({240, 73}, {0, -80}), "Retry");
  panel->SetActive(false);

  GameObject* fps = ui.MakeCanvas("showFPS", 999);
  auto* readout = fps->AddComponent<showFPS>();
  readout->fpsText = ui.MakeLabel("fpsText", fps, Place::At({0, 1}, {13, -13}, {107, 33}), "", 21, TextAnchor::UpperLeft);
  readout->fpsText->gameObject()->SetActive(false);
}

void BuildBoot(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  BuildAdsObjects(w);
  BuildServiceObjects(w);

  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->clearColor = {0.05f, 0.05f, 0.08f, 1};

  // The splash over the whole window (assets/ui/boot_splash.json); Splash starts the menu's load.
  LoadContentFile(w, "ui/boot_splash.json", nullptr).Require<Splash>("Canvas/Splash");
}

}  // namespace tv::content
