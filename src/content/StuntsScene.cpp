// "Gameplay_Stunts": the screens come from assets/scenes/gameplay_stunts.json and the twelve
// courses from assets/levels/stunts/; this builder adds what is not data yet (the camera rig,
// the sun, the loading panel) and hands the courses to the controller.
#include <fmt/format.h>

#include "content/LoadingPanel.h"
#include "game/flow/LoadingManager.h"
#include "content/SceneBuilders.h"
#include "game/stunts/CheckPoint_Stunts.h"
#include "game/stunts/ParkourMission.h"
#include "game/stunts/StuntsMissionManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

namespace {

constexpr int kCourses = 12;

// Without its screens the scene still offers the way home.
void BuildFallback(World& w, const std::string& error) {
  GameObject* canvas = w.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = w.CreateObject("Error", canvas->transform());
  label->AddComponent<Text>()->text = "The stunt course could not be loaded.";
  label->AddComponent<RectTransform>()->SetAnchor({0.5f, 0.6f}, {0, 0}, {1000, 60});
  GameObject* home = w.CreateObject("HomeBtn", canvas->transform());
  home->AddComponent<Image>()->color = {0.2f, 0.45f, 0.85f, 1};
  auto* loader = BuildLoadingPanel(w, canvas->transform());
  home->AddComponent<Button>()->onClick.Bind(loader, "LoadScene", Value(std::string("MainMenu")));
  home->AddComponent<RectTransform>()->SetAnchor({0.5f, 0.4f}, {0, 0}, {240, 70});
  w.CreateObject("Caption", home->transform())->AddComponent<Text>()->text = "Home";
  w.engine().log().Error("Gameplay_Stunts: " + error);
}

}  // namespace

void BuildStuntsScene(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  // Started straight from the command line the boot scene never ran: build the garage here.
  if (!state.garage.garage) BuildGarageObjects(w, state);

  SceneLoad screens = LoadSceneFile(w, "scenes/gameplay_stunts.json");
  if (!screens) {
    BuildFallback(w, screens.error);
    return;
  }
  StuntsMissionManager& m = screens.scene.Require<StuntsMissionManager>("StuntsMissionManager");
  GameObject& canvas = screens.scene.RequireObject("Canvas");

  // Courses: each file on its own, kept inactive until the controller spawns the selected one. A
  // course that does not load leaves its slot empty (the controller says so and offers the way out).
  GameObject* courses = w.CreateObject("Courses");
  courses->SetActive(false);
  for (int i = 0; i < kCourses; ++i) {
    World::Batch batch(w);
    SceneLoad c = LoadSceneFile(w, fmt::format("levels/stunts/course_{:02d}.json", i), courses->transform());
    GameObject* root = c ? c.scene.root() : nullptr;
    if (root) {
      root->SetActive(false);
      // Each checkpoint's distance read-out in the HUD (the screens are another file).
      ParkourMission* mission = root->GetComponent<ParkourMission>();
      for (size_t k = 0; mission && k < mission->CheckPoints.size(); ++k) {
        CheckPoint_Stunts* cp = mission->CheckPoints[k].get();
        if (!cp) continue;
        cp->distance = &RequireChild<Text>(canvas, fmt::format("Hud/Distance_{}", k));
      }
    }
    m.Missions.push_back(root);
  }

  w.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
  GameObject* rig = w.CreateObject("PlayerCamera");
  auto* cam = rig->AddComponent<VehicleCamera>();
  GameObject* lens = w.CreateObject("Main Camera", rig->transform());
  lens->SetTag("MainCamera");
  lens->AddComponent<Camera>()->farClip = 1500;
  lens->AddComponent<AudioListener>();
  GameObject* cine = w.CreateObject("CinematicCameraSystem");
  cine->transform()->SetLocalPosition({14, 9, -16});
  cam->cinematicCamera = cine->transform();
  cam->cinematicFov = cine->AddComponent<FieldOfViewHolder>();
  m.PlayerCamera = cam;
  GameObject* sun = w.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  // Far below the courses: something to fall towards (it has no collider).
  GameObject* floor = w.CreateObject("Valley");
  floor->transform()->SetLocalPosition({0, -80, 300});
  auto* mr = floor->AddComponent<MeshRenderer>();
  mr->mesh = Mesh::Plane(3000, 3000);
  mr->SetSharedMaterial(Material::Make("Valley_Mat", {0.23f, 0.36f, 0.27f, 1}));

  BuildLoadingPanel(w, canvas.transform());
}

}  // namespace tv::content
