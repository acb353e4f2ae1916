// "MainMenu" (placeholder until the main menu is built): the car on show with its record
// manager, and a LoadingManager with its loading panel so the scene can be left.
#include <glm/gtc/quaternion.hpp>

#include "content/SceneBuilders.h"
#include "content/UiBuilder.h"
#include "game/data/Keys.h"
#include "game/shell/LoadingImage.h"
#include "game/shell/LoadingManager.h"
#include "game/shell/LoadingscreenImage.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv::content {

namespace {

void BuildLoadingPanel(World& w, GameObject* canvas) {
  UiBuilder ui(w);
  GameObject* managerObject = ui.MakeObject("LoadingManager", canvas);
  auto* manager = managerObject->AddComponent<LoadingManager>();

  // Over everything else on the canvas, and it stops clicks while a load runs.
  GameObject* panel = ui.MakePanel("LoadingPanel", canvas, Place::Fill(), {0.05f, 0.05f, 0.08f, 1});
  manager->LoadingPanel = panel;
  GameObject* picture = ui.MakeObject("LoadingPicture", panel, Place::Fill(0, 200, 0, 0));
  auto* cycler = picture->AddComponent<LoadingscreenImage>();
  cycler->loadingImage = picture->AddComponent<Image>();
  cycler->loadingSprites = {"loading_city", "loading_stunts", "loading_parking"};
  cycler->loadingImage->sprite = cycler->loadingSprites[0];

  manager->sliderBar = ui.MakeSlider("sliderBar", panel, Place::At({0.5f, 0}, {0, 90}, {1100, 30}), false);
  manager->sliderBar->interactable = false;

  GameObject* dots = ui.MakeObject("LoadingDots", panel, Place::At({0.5f, 0}, {0, 150}, {150, 30}));
  auto* row = dots->AddComponent<LoadingImage>();
  for (int i = 0; i < 3; ++i) {
    GameObject* dot = ui.MakeImage("Dot_" + std::to_string(i), dots, Place::At({0, 0.5f}, {15 + 60.0f * i, 0}, {30, 30}, {0.5f, 0.5f}))
                          ->gameObject();
    row->Dots.push_back(dot);
  }
  panel->SetActive(false);  // shown when a load starts
}

}  // namespace

void BuildMainMenu(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  Engine& engine = w.engine();

  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>()->fieldOfView = 40;
  camera->transform()->localPosition = {4.5f, 2.2f, 6.5f};
  camera->transform()->LookAt({0, 0.6f, 0});
  GameObject* light = w.CreateObject("Directional Light");
  light->AddComponent<Light>();
  light->transform()->SetLocalEulerAngles({50, -30, 0});

  UiBuilder ui(w);
  GameObject* canvas = ui.MakeCanvas("Canvas");
  ui.MakeLabel("Title", canvas, Place::At({0.5f, 1}, {0, -60}, {1200, 100}), "Main Menu", 64);
  BuildLoadingPanel(w, canvas);

  // The car the player drives, on show: its manager loads and applies its record when enabled.
  const auto& cars = state.garage.garage ? state.garage.garage->Cars : std::vector<Ref<GameObject>>{};
  if (cars.empty()) {
    engine.log().Warning("MainMenu: the garage has no cars to show");
    return;
  }
  Store* store = engine.Get<Store>();
  int index = store ? keys::Get(*store, keys::PlayerVehicleID) : 0;
  if (index < 0 || index >= int(cars.size()) || !cars[index]) {
    engine.log().Warningf("MainMenu: PlayerVehicleID {} is not a car of the garage; showing car 0", index);
    index = 0;
  }
  if (!cars[index]) return;
  GameObject* shown = w.Instantiate(*cars[index]);
  shown->transform()->localRotation = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0));
  shown->SetActive(true);
}

}  // namespace tv::content
