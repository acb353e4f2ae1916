// "Gameplay_City", "Gameplay_Parking", "Gameplay_Stunts" until their controllers are built: open
// ground with the player's car driving on the mode's set-up, a label with the mode and level the
// menu started, the way home and the loading panel.
#include "content/AdsObjects.h"
#include "content/DrivingPlaceholder.h"
#include "content/LoadingPanel.h"
#include "content/PlayerCarDriver.h"
#include "content/SceneBuilders.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/physics.h"
#include "game/flow/SceneNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tv::content {

// BuildCity also calls this when its scene file fails to load, after making sure the garage
// objects exist.
void BuildDrivingPlaceholder(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  GameObject* ground = w.CreateObject("Ground");
  // The collider is 2 high and centred at y = -1, so its top lies at -1 + 2 / 2 = 0, the level the
  // car drives on.
  ground->transform()->SetLocalPosition({0, -1, 0});
  ground->AddComponent<BoxCollider>()->size = {400, 2, 400};
  // The look sits on a child so that its scale of 400 does not also multiply the collider's size
  // on the parent.
  GameObject* look = w.CreateObject("Mesh", ground->transform());
  look->transform()->SetLocalScale({400, 2, 400});
  auto* mr = look->AddComponent<MeshRenderer>();
  mr->mesh = Mesh::Box();
  mr->SetSharedMaterial(Material::Make("Ground_Mat", {0.33f, 0.36f, 0.35f, 1}));
  using Mode = PlayerCarDriver::Mode;
  // Any name other than the parking or stunts scene counts as the city, which suits the fallback
  // call from BuildCity.
  Mode mode = b.name == scenes::Gameplay_Parking ? Mode::Parking
              : b.name == scenes::Gameplay_Stunts ? Mode::Stunts
                                                   : Mode::City;
  BuildDrivingRig(w, state, mode, /*allowSwitching=*/false);

  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* placeholder = canvas->AddComponent<DrivingPlaceholder>();
  GameObject* title = w.CreateObject("SceneTitle", canvas->transform());
  title->AddComponent<Text>()->text = b.name;
  title->AddComponent<RectTransform>()->SetAnchor({0.5f, 1}, {0, -60}, {800, 50});
  // The mode and level texts stay empty here; DrivingPlaceholder::OnStart writes them once the
  // scene starts, so both links must be set during the build.
  placeholder->ModeText = w.CreateObject("ModeText", canvas->transform())->AddComponent<Text>();
  placeholder->ModeText->gameObject()->AddComponent<RectTransform>()->SetAnchor({0.5f, 1}, {0, -130}, {800, 40});
  placeholder->LevelText = w.CreateObject("LevelText", canvas->transform())->AddComponent<Text>();
  placeholder->LevelText->gameObject()->AddComponent<RectTransform>()->SetAnchor({0.5f, 1}, {0, -180}, {800, 40});
  GameObject* home = w.CreateObject("HomeBtn", canvas->transform());
  home->AddComponent<Image>()->color = {0.2f, 0.45f, 0.85f, 1};
  // Bound by name: the string must match the operation DrivingPlaceholder registers in
  // RegisterOperations.
  home->AddComponent<Button>()->onClick.Bind(placeholder, "HomeBtn");
  home->AddComponent<RectTransform>()->SetAnchor({1, 1}, {-150, -50}, {240, 56});  // top right, clear of the car
  w.CreateObject("Caption", home->transform())->AddComponent<Text>()->text = "Home";
  // The loading panel and the ad break share this one canvas with the labels.
  BuildLoadingPanel(w, canvas->transform());
  BuildAdBreak(w, canvas);
  BuildAdaptiveQuality(w);
}

}  // namespace tv::content
