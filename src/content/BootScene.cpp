// "Boot": the splash, and the objects that live for the whole run (the garage catalogue and its
// car models, Data_Info_Handler with the vehicle container, the ad coordinator).
#include "content/SceneBuilders.h"
#include "content/UiBuilder.h"
#include "game/ads/AdsManager.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/SceneNames.h"
#include "game/shell/Splash.h"
#include "game/services/AnalyticsBootstrap.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/InternetChecker.h"
#include "game/services/QualityReadouts.h"
#include "game/services/Remteconfg.h"
#include "platform/ui/Button.h"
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

// Kept for the run: the remote configuration (its fetch starts as the object is created), the
// connectivity watchdog over everything with its panel, analytics, and the frame-rate read-out
// (its label hidden: a developer's tool).
void BuildServiceObjects(World& w) {
  GameObject* config = w.CreateObject("Remteconfg");
  config->AddComponent<Remteconfg>();
  config->AddComponent<DontDestroy>();

  GameObject* analytics = w.CreateObject("AnalyticsManager");
  analytics->AddComponent<AnalyticsBootstrap>();
  analytics->AddComponent<AnalyticsManager>();
  analytics->AddComponent<DontDestroy>();

  UiBuilder ui(w);
  GameObject* watchdog = ui.MakeCanvas("InternetChecker", 1000);
  auto* checker = watchdog->AddComponent<InternetChecker>();
  watchdog->AddComponent<DontDestroy>();
  GameObject* panel = ui.MakePanel("noInternetPanel", watchdog);
  ui.MakeLabel("NoInternetTitle", panel, Place::Centre({1400, 110}, {0, 140}), "No internet connection", 72)->bold = true;
  ui.MakeLabel("NoInternetText", panel, Place::Centre({1400, 80}, {0, 40}),
               "The game needs a connection. Check your network and try again.", 38);
  checker->noInternetPanel = panel;
  checker->retryButton = ui.MakeButton("retryButton", panel, Place::Centre({360, 110}, {0, -120}), "Retry");
  panel->SetActive(false);

  GameObject* fps = ui.MakeCanvas("showFPS", 999);
  auto* readout = fps->AddComponent<showFPS>();
  readout->fpsText = ui.MakeLabel("fpsText", fps, Place::At({0, 1}, {20, -20}, {160, 50}), "", 32, TextAnchor::UpperLeft);
  readout->fpsText->gameObject()->SetActive(false);
}

void BuildBoot(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  BuildGarageObjects(w, state);

  GameObject* ads = w.CreateObject("AdsManager");
  ads->AddComponent<AdsManager>();
  ads->AddComponent<DontDestroy>();
  BuildServiceObjects(w);

  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->clearColor = {0.05f, 0.05f, 0.08f, 1};

  // The splash over the whole window: the picture, the title, and at the bottom the percentage
  // over the bar (the bar hidden until loading starts).
  UiBuilder ui(w);
  GameObject* canvas = ui.MakeCanvas("Canvas");
  GameObject* splashObject = ui.MakeObject("Splash", canvas);
  splashObject->AddComponent<Image>()->sprite = "splash_bg";
  auto* splash = splashObject->AddComponent<Splash>();
  splash->LoadingSceneName = scenes::MainMenu;

  // The title over a soft drop shadow, so it reads against the lighter sky near the horizon.
  Place title = Place::At({0.5f, 1}, {0, -210}, {1400, 200});
  Place shadow = title;
  shadow.position += glm::vec2(6, -6);
  ui.MakeLabel("LogoShadow", splashObject, shadow, "Torqueville", 150)->color = {0, 0, 0, 0.55f};
  Text* logoText = ui.MakeLabel("Logo", splashObject, title, "Torqueville", 150);
  logoText->bold = true;
  logoText->color = {1, 0.93f, 0.78f, 1};

  // A dark band under the bar and its percentage, kept off the road markings.
  ui.MakeImage("LoadingBand", splashObject, Place::Region({0, 0}, {1, 0}, {0, 125}, {0, 250}), {}, {0, 0, 0, 0.5f})
      ->raycastTarget = false;

  splash->loadingText = ui.MakeLabel("loadingText", splashObject, Place::At({0.5f, 0}, {0, 150}, {600, 70}), "0%", 44);

  splash->sliderBar = ui.MakeSlider("sliderBar", splashObject, Place::At({0.5f, 0}, {0, 90}, {1100, 30}), false);
  splash->sliderBar->interactable = false;
  splash->sliderBar->gameObject()->SetActive(false);  // shown when loading starts
}

}  // namespace tv::content
