// "Gameplay_City": the free-roam city from its scene file (streets, blocks, props, cameras,
// traffic, walkers, police, the controller, its screens and sounds), plus what the file cannot
// hold: the camera rig and the sun, the loading panel and the adaptive quality. A missing or
// damaged file logs an error and leaves the flat fallback city, so the mode still drives.
#include "content/CityProp.h"
#include "content/LoadingPanel.h"
#include "content/SceneBuilders.h"
#include "game/city/CityProps.h"
#include "game/city/CityQualityLevels.h"
#include "game/city/Gameplay_Handler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneFile.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

void BuildCity(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  // Started straight from the command line the boot scene never ran: build the garage here.
  if (!state.garage.garage) BuildGarageObjects(w, state);
  SceneLoad city = LoadSceneFile(w, "scenes/city.json");
  if (!city) {
    w.engine().log().Errorf("City: the city could not be loaded ({}); driving the flat fallback city", city.error);
    BuildDrivingPlaceholder(b, state);
    return;
  }
  auto& h = city.scene.Require<Gameplay_Handler>("GameplayHandler");

  w.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();
  GameObject* rig = w.CreateObject("PlayerCamera");
  auto* cam = rig->AddComponent<VehicleCamera>();
  GameObject* lens = w.CreateObject("Main Camera", rig->transform());
  lens->SetTag("MainCamera");
  lens->AddComponent<Camera>();
  lens->AddComponent<AudioListener>();
  GameObject* cine = w.CreateObject("CinematicCameraSystem");
  Transform* spawn = h.PlayerSpawnPoint.get();
  glm::vec3 start = spawn ? spawn->position() : glm::vec3(0);
  cine->transform()->SetPosition(start + glm::vec3(9, 5, 28));
  cam->cinematicCamera = cine->transform();
  cam->cinematicFov = cine->AddComponent<FieldOfViewHolder>();
  cine->AddComponent<CinematicFollow>();
  h.PlayerCamera = cam;
  h.CinematicCameraSystem = cine;
  // The camera made here is the one whose draw distance each quality level sets.
  city.scene.Require<CityQualityLevels>("CityQuality").PlayerCamera = lens->GetComponent<Camera>();
  GameObject* sun = w.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({48, -35, 0});
  sun->AddComponent<Light>()->intensity = 1.05f;

  GameObject* loading = w.CreateObject("LoadingCanvas");
  loading->AddComponent<Canvas>()->sortOrder = 10;
  BuildLoadingPanel(w, loading->transform());
  BuildAdaptiveQuality(w);
}

}  // namespace tv::content
