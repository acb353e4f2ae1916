/*
 * Assembles what a driving scene needs around the player's car and hands it to a PlayerCarDriver.
 * The dashboard, cameras and scene manager are made first because Spawn connects the new car to
 * them. The garage must also exist before its car list is taken. Spawning therefore comes last,
 * after the saved car index has been checked.
 */
#include "content/PlayerCarDriver.h"

#include "content/UiBuilder.h"
#include "game/data/Keys.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"

namespace tv::content {

PlayerCarDriver* BuildDrivingRig(World& w, ContentState& state, PlayerCarDriver::Mode mode, bool allowSwitching,
                                 glm::vec3 start) {
  Engine& engine = w.engine();
  auto* vsm = w.CreateObject("VehicleSceneManager")->AddComponent<VehicleSceneManager>();

  UiBuilder ui(w);
  GameObject* hud = ui.MakeCanvas("DrivingHud", 1);
  // Bottom centre, between the thumbs' on-screen controls, on a dark plate as the driving scenes'
  // speedometer is, so the number reads over sky and asphalt alike.
  constexpr glm::vec4 kPlate{0.04f, 0.05f, 0.07f, 0.62f};
  // The plates are only decoration, so they are kept from catching touches meant for other
  // controls.
  ui.MakeImage("SpeedPlate", hud, Place::At({0.5f, 0}, {0, 14}, {300, 90}, {0.5f, 0}), {}, kPlate)->raycastTarget = false;
  // The number's box spans -120 to 60 around the centre line and the unit's 60 to 160. Right and
  // left alignment meet at 60, so the unit stays put as digits are added.
  Text* speedText = ui.MakeLabel("SpeedText", hud, Place::At({0.5f, 0}, {-30, 24}, {180, 70}, {0.5f, 0}), "0", 56,
                                 TextAnchor::MiddleRight);
  speedText->bold = true;
  ui.MakeLabel("SpeedUnit", hud, Place::At({0.5f, 0}, {110, 24}, {100, 70}, {0.5f, 0}), "KM/H", 24, TextAnchor::MiddleLeft)
      ->color = {0.7f, 0.72f, 0.8f, 1};
  ui.MakeImage("CarInfoPlate", hud, Place::At({0, 1}, {20, -20}, {720, 48}, {0, 1}), {}, kPlate)->raycastTarget = false;
  Text* carInfo = ui.MakeLabel("CarInfo", hud, Place::At({0, 1}, {36, -27}, {690, 33}, {0, 1}), "", 20,
                               TextAnchor::MiddleLeft);

  GameObject* rig = w.CreateObject("PlayerCamera");
  auto* cam = rig->AddComponent<VehicleCamera>();
  // A child of the rig, so the lens goes wherever VehicleCamera moves its object.
  GameObject* lens = w.CreateObject("Main Camera", rig->transform());
  lens->SetTag("MainCamera");
  lens->AddComponent<Camera>();
  GameObject* cine = w.CreateObject("CinematicCameraSystem");
  // Placed relative to the start: for the default (0, 0.3, 0) it stands at (12, 6.3, 30).
  cine->transform()->SetLocalPosition(start + glm::vec3(12, 6, 30));
  cam->cinematicCamera = cine->transform();
  cam->cinematicFov = cine->AddComponent<FieldOfViewHolder>();
  GameObject* sun = w.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  // Started straight from the command line the boot scene never ran: build the garage here.
  if (!state.garage.garage) BuildGarageObjects(w, state);
  auto* driver = w.CreateObject("PlayerCarDriver")->AddComponent<PlayerCarDriver>();
  driver->cars = state.garage.garage->Cars;
  driver->mode = mode;
  driver->allowSwitching = allowSwitching;
  driver->start = start;
  driver->sceneManager = vsm;
  driver->vehicleCamera = cam;
  driver->speedText = speedText;
  driver->carInfo = carInfo;
  Store& store = ProgressStore(engine);
  int index = keys::Get(store, keys::PlayerVehicleID);
  // The saved index may not fit the present garage: with five cars, -1 and 5 both become 0. An
  // empty garage fails this test for every index, so it logs both warnings.
  if (index < 0 || index >= int(driver->cars.size())) {
    engine.log().Warningf("Driving: PlayerVehicleID {} is not a car of the garage; driving car 0", index);
    index = 0;
  }
  driver->carIndex = index;
  // Spawn reads the fields set above, so anything assigned after it would miss the first car. With
  // no cars the driver is still returned, with `current` empty.
  if (driver->cars.empty()) engine.log().Warning("Driving: the garage has no cars");
  else driver->Spawn();
  return driver;
}

}  // namespace tv::content
