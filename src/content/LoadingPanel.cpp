#include "content/LoadingPanel.h"

#include "game/shell/LoadingImage.h"
#include "game/shell/LoadingManager.h"
#include "game/shell/LoadingscreenImage.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace tv::content {

LoadingManager* BuildLoadingPanel(World& w, Transform* canvas) {
  GameObject* managerObject = w.CreateObject("LoadingManager", canvas);
  auto* manager = managerObject->AddComponent<LoadingManager>();

  GameObject* panel = w.CreateObject("LoadingPanel", canvas);
  manager->LoadingPanel = panel;
  panel->AddComponent<Image>()->color = {0.05f, 0.05f, 0.08f, 1};
  panel->AddComponent<RectTransform>()->Stretch();
  GameObject* picture = w.CreateObject("LoadingPicture", panel->transform());
  picture->AddComponent<RectTransform>()->SetAnchor({0.5f, 0.5f}, {0, 40}, {640, 360});
  auto* cycler = picture->AddComponent<LoadingscreenImage>();
  cycler->loadingImage = picture->AddComponent<Image>();
  cycler->loadingSprites = {"loading_city", "loading_stunts", "loading_parking"};
  cycler->loadingImage->sprite = cycler->loadingSprites[0];

  GameObject* bar = w.CreateObject("sliderBar", panel->transform());
  bar->AddComponent<RectTransform>()->SetAnchor({0.5f, 0}, {0, 90}, {800, 24}, {0.5f, 0.5f});
  manager->sliderBar = bar->AddComponent<Slider>();
  manager->sliderBar->interactable = false;

  GameObject* dots = w.CreateObject("LoadingDots", panel->transform());
  dots->AddComponent<RectTransform>()->SetAnchor({0.5f, 0}, {0, 50}, {120, 20}, {0.5f, 0.5f});
  auto* row = dots->AddComponent<LoadingImage>();
  for (int i = 0; i < 3; ++i) {
    GameObject* dot = w.CreateObject("Dot_" + std::to_string(i), dots->transform());
    dot->AddComponent<RectTransform>()->SetAnchor({0, 0.5f}, {10 + 40.0f * i, 0}, {20, 20}, {0, 0.5f});
    dot->AddComponent<Image>();
    row->Dots.push_back(dot);
  }
  panel->SetActive(false);
  return manager;
}

}  // namespace tv::content
