// The showroom of the garage: scenes/garage_showroom.json (tools/make_showroom.py) holds the
// stage, the camera's focus points, the cars' frame with the part zones and the idle camera
// flights; the menu scene places the cameras. What is left here are the links between those
// files and the garage screens, and each car's markers, made from the catalogue.
#include "content/SceneBuilders.h"

#include <fmt/format.h>

#include "content/ContentFiles.h"
#include "game/city/Canvas3D_Trigger.h"
#include "game/garage/CanvasGarage_3D.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/UltimateGarageCam.h"
#include "game/garage/VehicleParts.h"
#include "game/garage/VehicleSelection.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneFile.h"
#include "platform/tween/CameraPath.h"

namespace tv::content {

namespace {

// The menu builds the cameras (it switches between them); the showroom drives them.
GameObject& Required(GameObject* camera, const char* name) {
  if (!camera || !camera->GetComponent<Camera>()) throw SceneError(fmt::format("showroom: the main menu has not built the camera '{}'", name));
  return *camera;
}

template <class T>
T& On(GameObject& o) {
  if (T* c = o.GetComponent<T>()) return *c;
  throw SceneError(fmt::format("showroom: '{}' has no {}", ObjectPath(o), ComponentTypes::ShortName(typeid(T))));
}

}  // namespace

SceneInstance LoadShowroom(World& w) { return LoadContentFile(w, "scenes/garage_showroom.json", nullptr); }

ShowroomPoints BuildShowroom(const SceneInstance& showroom, Transform* canvas, VehicleSelection& selection, Garage_Customization& garage,
                             const ShowroomCameras& cameras) {
  GameObject& points = showroom.RequireObject("ShowroomPoints");
  ShowroomPoints out;
  out.vehicle = RequireChild(points, "vehicle").transform();
  out.rims = RequireChild(points, "rims").transform();
  out.spoiler = RequireChild(points, "spoiler").transform();
  out.skooper = RequireChild(points, "skooper").transform();
  out.smoke = RequireChild(points, "smoke").transform();

  GameObject& garageCam = Required(cameras.garage, "GarageCam");
  auto& orbit = On<UltimateGarageCam>(garageCam);
  orbit.MainTarget = out.vehicle;
  orbit.DefaultPosition = RequireChild(points, "DefaultPosition").transform();
  selection.GarageCam = &garageCam;
  selection.CarUnlockedCam = &Required(cameras.unlocked, "CarUnlockedCam");

  // Part markers: one set on the inspection view, aimed by each car's VehicleParts at its own
  // anchors when it is shown, and each shown by the zone that faces its part.
  GameObject& markers = RequireChild(*canvas->gameObject(), "VehicleInspectPanel/PartMarkers");
  struct Part {
    const char* marker;
    const char* zone;
    Ref<CanvasGarage_3D> VehicleParts::*field;
  };
  const Part parts[] = {{"leftDoorButton", "LeftDoorZone", &VehicleParts::leftDoorButton},
                        {"rightDoorButton", "RightDoorZone", &VehicleParts::rightDoorButton},
                        {"hoodButton", "HoodZone", &VehicleParts::hoodButton},
                        {"trunkButton", "TrunkZone", &VehicleParts::trunkButton}};
  for (const Part& p : parts) {
    auto& marker = RequireChild<CanvasGarage_3D>(markers, p.marker);
    marker.camera = garageCam.GetComponent<Camera>();
    for (const Ref<GameObject>& car : selection.Vehicles)
      if (VehicleParts* carParts = car ? car->GetComponent<VehicleParts>() : nullptr) carParts->*p.field = &marker;
    auto& zone = showroom.Require<Canvas3D_Trigger>(std::string("GarageVehicles/PartZones/") + p.zone);
    zone.button = marker.gameObject();
    zone.vehicleSelection = &selection;
  }

  // The idle flights move the menu view; the garage customisation plays one at a time.
  GameObject& menuCam = Required(cameras.menu, "RendererCam");
  for (Transform* flight : showroom.RequireObject("CameraFlights").transform()->children()) {
    auto& path = On<CameraPath>(*flight->gameObject());
    path.target = menuCam.transform();
    garage.AnimationPaths.push_back(&path);
  }
  return out;
}

}  // namespace tv::content
