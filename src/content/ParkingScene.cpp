// "Gameplay_Parking": the lot, the screens and the 25 missions come from files
// (levels/parking/, ui/parking.json); the code adds what files cannot hold yet: the camera rig,
// the sun, the sounds, the player car's scene registry, and the loader's panel.
#include <fmt/format.h>

#include "content/LoadingPanel.h"
#include "content/SceneBuilders.h"
#include "game/data/Keys.h"
#include "game/parking/ParkingSensors.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "game/parking/TopDownView.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneFile.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

namespace {

constexpr int kParkingMissions = 25;

}  // namespace

void BuildParkingScene(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  Log& log = w.engine().log();
  if (!LoadSceneFile(w, "levels/parking/lot.json")) log.Error("Gameplay_Parking: the lot did not load");

  // One root for what the code makes and what the files hold.
  Transform* root = w.CreateObject("ParkingScene")->transform();
  w.CreateObject("VehicleSceneManager", root)->AddComponent<VehicleSceneManager>();
  GameObject* rig = w.CreateObject("PlayerCamera", root);
  auto* cam = rig->AddComponent<VehicleCamera>();
  cam->TPSDistance = 6.0f;  // closer and higher than on the road: the bay's lines stay in view
  cam->TPSHeight = 3.0f;
  GameObject* lens = w.CreateObject("Main Camera", rig->transform());
  lens->SetTag("MainCamera");
  lens->AddComponent<Camera>();
  GameObject* sun = w.CreateObject("Sun", root);
  sun->transform()->SetLocalEulerAngles({55, -35, 0});
  sun->AddComponent<Light>();

  // Started straight from the command line the boot scene never ran: build the garage here.
  if (!state.garage.garage) BuildGarageObjects(w, state);

  SceneLoad screens = LoadSceneFile(w, "ui/parking.json", root);
  if (!screens) {
    log.Error("Gameplay_Parking: the screens did not load; nothing to play");
    return;
  }
  GameObject* canvas = screens.scene.Find("ParkingCanvas");
  if (canvas) BuildLoadingPanel(w, canvas->transform());
  auto& manager = screens.scene.Require<Parking_Missions_Manager>("Parking_Missions_Manager");
  // What the code made, the code wires.
  manager.PlayerCamera = cam;
  screens.scene.Require<TopDownView>("ParkingView").PlayerCamera = cam;

  // Every mission is its own file; one that does not load leaves its slot empty, and the
  // controller offers the way home when that mission is chosen.
  GameObject* missions = w.CreateObject("Missions", root);
  manager.Missions.clear();
  for (int i = 0; i < kParkingMissions; ++i) {
    SceneLoad m = LoadSceneFile(w, fmt::format("levels/parking/mission_{:02d}.json", i), missions->transform());
    GameObject* root = m ? m.scene.root() : nullptr;
    if (!root) log.Errorf("Gameplay_Parking: mission {} did not load", i);
    manager.Missions.emplace_back(root);
  }
  if (canvas) {
    int i = keys::Get(ProgressStore(w.engine()), keys::CurrentSelectedParkingEvent);
    if (Transform* title = canvas->transform()->Find("MissionTitle"))
      if (auto* t = title->gameObject()->GetComponent<Text>())
        t->text = i >= 0 && i < kParkingMissions ? fmt::format("PARKING {} / {}", i + 1, kParkingMissions) : "PARKING";
  }
  manager.gameObject()->SetActive(true);
}

}  // namespace tv::content
