// "Gameplay_City", "Gameplay_Parking", "Gameplay_Stunts" until their controllers are built: a
// camera, a label with the mode and level the menu started, the way home and the loading panel.
#include "content/DrivingPlaceholder.h"
#include "content/LoadingPanel.h"
#include "content/SceneBuilders.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tv::content {

void BuildDrivingPlaceholder(SceneBuild& b) {
  World& w = b.world;
  GameObject* camera = w.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<Camera>();
  camera->transform()->localPosition = {0, 3, -8};
  w.CreateObject("Directional Light")->AddComponent<Light>();

  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* placeholder = canvas->AddComponent<DrivingPlaceholder>();
  GameObject* title = w.CreateObject("SceneTitle", canvas->transform());
  title->AddComponent<Text>()->text = b.name;
  title->AddComponent<RectTransform>()->SetAnchor({0.5f, 1}, {0, -60}, {800, 50});
  placeholder->ModeText = w.CreateObject("ModeText", canvas->transform())->AddComponent<Text>();
  placeholder->ModeText->gameObject()->AddComponent<RectTransform>()->SetAnchor({0.5f, 1}, {0, -130}, {800, 40});
  placeholder->LevelText = w.CreateObject("LevelText", canvas->transform())->AddComponent<Text>();
  placeholder->LevelText->gameObject()->AddComponent<RectTransform>()->SetAnchor({0.5f, 1}, {0, -180}, {800, 40});
  GameObject* home = w.CreateObject("HomeBtn", canvas->transform());
  home->AddComponent<Image>()->color = {0.2f, 0.45f, 0.85f, 1};
  home->AddComponent<Button>()->onClick.Bind(placeholder, "HomeBtn");
  home->AddComponent<RectTransform>()->SetAnchor({0.5f, 0.5f}, {0, 0}, {240, 56});
  w.CreateObject("Caption", home->transform())->AddComponent<Text>()->text = "Home";
  BuildLoadingPanel(w, canvas->transform());
}

}  // namespace tv::content
