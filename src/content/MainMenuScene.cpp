// "MainMenu" (placeholder until the main menu is built): the car on show with its record
// manager, and a LoadingManager with its loading panel so the scene can be left.
#include "content/SceneBuilders.h"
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

void BuildLoadingPanel(World& w, Transform* canvas) {
  GameObject* managerObject = w.CreateObject("LoadingManager", canvas);
  auto* manager = managerObject->AddComponent<LoadingManager>();

  GameObject* panel = w.CreateObject("LoadingPanel", canvas);
  manager->LoadingPanel = panel;
  GameObject* picture = w.CreateObject("LoadingPicture", panel->transform());
  auto* cycler = picture->AddComponent<LoadingscreenImage>();
  cycler->loadingImage = picture->AddComponent<Image>();
  cycler->loadingSprites = {"loading_city", "loading_stunts", "loading_parking"};
  cycler->loadingImage->sprite = cycler->loadingSprites[0];

  GameObject* bar = w.CreateObject("sliderBar", panel->transform());
  manager->sliderBar = bar->AddComponent<Slider>();
  manager->sliderBar->interactable = false;

  GameObject* dots = w.CreateObject("LoadingDots", panel->transform());
  auto* row = dots->AddComponent<LoadingImage>();
  for (int i = 0; i < 3; ++i) {
    GameObject* dot = w.CreateObject("Dot_" + std::to_string(i), dots->transform());
    dot->AddComponent<Image>();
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

  GameObject* canvas = w.CreateObject("Canvas");
  GameObject* title = w.CreateObject("Title", canvas->transform());
  title->AddComponent<Text>()->text = "Main Menu";
  BuildLoadingPanel(w, canvas->transform());

  // The garage: every car on show in turn, the player's car first.
  BuildGarageScreens(w, state, canvas->transform());
}

}  // namespace tv::content
