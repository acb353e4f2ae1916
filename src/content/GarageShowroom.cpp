// The showroom of the garage: the stage the car stands on (floor, turntable, light panels), the
// garage camera orbiting the car on show with its resting position and focus points, the
// car-unlocked camera, the part markers that open doors, hood and trunk (each shown while the
// camera is in the zone that faces its part), and the idle camera flights of the menu view.
#include "content/SceneBuilders.h"

#include <fmt/format.h>

#include "game/city/Canvas3D_Trigger.h"
#include "game/garage/CanvasGarage_3D.h"
#include "game/garage/DoorsHandler.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/UltimateGarageCam.h"
#include "game/garage/VehicleParts.h"
#include "game/garage/VehicleSelection.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/CameraPath.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/scene/SceneFile.h"

namespace tv::content {

namespace {

GameObject* Point(World& w, const std::string& name, Transform* parent, glm::vec3 at) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform()->SetLocalPosition(at);
  return o;
}

// The menu builds the cameras (it switches between them); the showroom places and drives them.
GameObject* Required(GameObject* camera, const char* name) {
  if (!camera || !camera->GetComponent<Camera>()) throw SceneError(fmt::format("showroom: the main menu has not built the camera '{}'", name));
  return camera;
}

GameObject* Shape(World& w, const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, glm::vec4 color, glm::vec3 at,
                  glm::vec3 emission = glm::vec3(0)) {
  GameObject* o = Point(w, name, parent, at);
  auto* r = o->AddComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  auto m = Material::Make(name, color);
  m->emission = emission;
  r->SetSharedMaterial(std::move(m));
  return o;
}

// The stage: a dark floor to the horizon, a lighter turntable disc under the car, and a ring of
// light panels overhead that the paint reflects (the scene's one sun casts the shadow on the disc).
void BuildStage(World& w) {
  GameObject* stage = w.CreateObject("ShowroomStage");
  Transform* at = stage->transform();
  Shape(w, "Floor", at, Mesh::Plane(400, 400), {0.13f, 0.14f, 0.17f, 1}, {0, -0.01f, 0});
  Shape(w, "Turntable", at, Mesh::Cylinder(3.4f, 0.04f, 48), {0.32f, 0.33f, 0.37f, 1}, {0, 0.0f, 0});
  Shape(w, "TurntableRim", at, Mesh::Cylinder(3.55f, 0.02f, 48), {0.75f, 0.45f, 0.12f, 1}, {0, -0.005f, 0}, {0.12f, 0.07f, 0.02f});
  for (int i = 0; i < 4; ++i) {
    float a = glm::radians(45.0f + 90.0f * float(i));
    GameObject* panel = Shape(w, "LightPanel_" + std::to_string(i), at, Mesh::Box({3.2f, 0.06f, 0.5f}), {1, 1, 1, 1},
                              {std::sin(a) * 3.0f, 4.2f, std::cos(a) * 3.0f}, {0.95f, 0.95f, 0.9f});
    panel->transform()->SetLocalRotation(glm::angleAxis(a + glm::radians(90.0f), glm::vec3(0, 1, 0)));
  }
}

// The zones round the car where the orbiting camera faces a part: beside each door, before the
// hood and behind the trunk, over the whole orbit's reach (radius 5 to 10, pitch 1 to 20 degrees).
// The camera carries a small kinematic probe tagged "GarageCam" that the zones notice.
// The cars' parent (they stand turned on the stage), or null when there is no car.
Transform* CarFrame(VehicleSelection& selection) {
  for (const Ref<GameObject>& car : selection.Vehicles)
    if (car) return car->transform()->parent();
  return nullptr;
}

void AddPartZones(World& w, VehicleSelection& selection, GameObject* garageCam, GameObject* const (&markers)[4]) {
  Transform* carFrame = CarFrame(selection);  // the zones turn with the cars on show
  GameObject* zones = w.CreateObject("PartZones", carFrame);
  struct Zone {
    const char* name;
    glm::vec3 at, size;
    bool Canvas3D_Trigger::*flag;
  };
  const Zone list[] = {{"LeftDoorZone", {-7.5f, 2, 0}, {6, 8, 6}, &Canvas3D_Trigger::leftdoor},
                       {"RightDoorZone", {7.5f, 2, 0}, {6, 8, 6}, &Canvas3D_Trigger::rightdoor},
                       {"HoodZone", {0, 2, 7.5f}, {6, 8, 6}, &Canvas3D_Trigger::hood},
                       {"TrunkZone", {0, 2, -7.5f}, {6, 8, 6}, &Canvas3D_Trigger::trunk}};
  for (int i = 0; i < 4; ++i) {
    GameObject* o = Point(w, list[i].name, zones->transform(), list[i].at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = list[i].size;
    box->isTrigger = true;
    auto* t = o->AddComponent<Canvas3D_Trigger>();
    t->button = markers[i];
    t->vehicleSelection = &selection;
    t->*list[i].flag = true;
  }
  GameObject* probe = w.CreateObject("GarageCamProbe", garageCam->transform());
  probe->SetTag("GarageCam");
  probe->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* body = probe->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
}

}  // namespace

ShowroomPoints BuildShowroom(World& w, Transform* canvas, VehicleSelection& selection, Garage_Customization& garage,
                             const ShowroomCameras& cameras) {
  // Focus points (what the camera looks at) and glide goals (where it flies to), around the car
  // standing at the origin.
  GameObject* points = w.CreateObject("ShowroomPoints");
  Transform* at = points->transform();
  // Turned as the cars are, so each point faces the part it is named for.
  if (Transform* frame = CarFrame(selection)) at->SetLocalRotation(frame->localRotation);
  ShowroomPoints out;
  GameObject* vehicle = Point(w, "vehicle", at, {0, 0.7f, 0});
  out.vehicle = vehicle->transform();
  out.rims = Point(w, "rims", at, {-0.9f, 0.35f, 1.4f})->transform();
  out.spoiler = Point(w, "spoiler", at, {0, 1.1f, -2.0f})->transform();
  out.skooper = Point(w, "skooper", at, {0, 1.0f, 1.0f})->transform();
  out.smoke = Point(w, "smoke", at, {0, 0.3f, -2.3f})->transform();
  Point(w, "RimsCamPoint", at, {-3.2f, 0.8f, 2.6f});
  Point(w, "SpoilerCamPoint", at, {0.5f, 2.4f, -5.0f});
  Point(w, "SkooperCamPoint", at, {0.5f, 2.6f, 4.2f});
  Point(w, "ExhaustCamPoint", at, {1.2f, 0.6f, -4.6f});
  GameObject* rest = Point(w, "DefaultPosition", at, {5.5f, 2.0f, 4.5f});

  BuildStage(w);

  GameObject* garageCam = Required(cameras.garage, "GarageCam");
  garageCam->transform()->SetPosition(rest->transform()->position());
  garageCam->transform()->LookAt(vehicle->transform()->position());
  auto* orbit = garageCam->AddComponent<UltimateGarageCam>();
  orbit->MainTarget = vehicle->transform();
  orbit->distance = 9;  // the whole car between the screens' side panels
  // An indoor stage: the dark of the hall behind the car, not the sky.
  garageCam->GetComponent<Camera>()->clearColor = {0.05f, 0.055f, 0.07f, 1};
  orbit->DefaultPosition = rest->transform();
  GameObject* unlocked = Required(cameras.unlocked, "CarUnlockedCam");
  unlocked->GetComponent<Camera>()->fieldOfView = 35;
  unlocked->transform()->SetLocalPosition({3.5f, 1.2f, 4.0f});
  unlocked->transform()->LookAt(vehicle->transform()->position());
  unlocked->SetActive(false);
  selection.GarageCam = garageCam;
  selection.CarUnlockedCam = unlocked;

  // Part markers: one set, aimed by each car's VehicleParts at its own anchors when it is shown.
  GameObject* managers = selection.gameObject();
  auto* doors = managers->AddComponent<DoorsHandler>();
  doors->vehicleSelection = &selection;
  struct Marker {
    const char* name;
    const char* operation;
    Ref<CanvasGarage_3D> VehicleParts::*field;
  };
  const Marker markers[] = {{"leftDoorButton", "LeftDoorBtn", &VehicleParts::leftDoorButton},
                            {"rightDoorButton", "RightDoorBtn", &VehicleParts::rightDoorButton},
                            {"hoodButton", "HoodBtn", &VehicleParts::hoodButton},
                            {"trunkButton", "TrunkBtn", &VehicleParts::trunkButton}};
  // They belong to the inspection view, where the camera circles the car.
  Transform* inspect = RequireChild(*canvas->gameObject(), "VehicleInspectPanel").transform();
  GameObject* markerRoot = w.CreateObject("PartMarkers", inspect);
  markerRoot->AddComponent<RectTransform>()->Stretch();
  GameObject* markers_[4] = {};
  for (const Marker& m : markers) {
    GameObject* o = w.CreateObject(m.name, markerRoot->transform());
    auto* marker = o->AddComponent<CanvasGarage_3D>();
    marker->camera = garageCam->GetComponent<Camera>();
    marker->image = o->AddComponent<Image>();
    marker->image->sprite = "ui/marker_open.png";
    o->AddComponent<Button>()->onClick.Bind(doors, m.operation);
    // Placed over its part, in canvas units of the reference screen.
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor({0, 0}, {0, 0}, {36, 36});
    marker->screenSize = {1280, 720};
    marker->place = [](CanvasGarage_3D& self, glm::vec2 at) {
      if (auto* r = self.GetComponent<RectTransform>()) r->anchoredPosition = at;
    };
    for (const Ref<GameObject>& car : selection.Vehicles)
      if (VehicleParts* parts = car ? car->GetComponent<VehicleParts>() : nullptr) parts->*m.field = marker;
    o->SetActive(false);  // until the camera is in the zone facing its part
    markers_[&m - markers] = o;
  }
  AddPartZones(w, selection, garageCam, markers_);

  // Idle flights of the menu view around the showroom; the garage customisation plays one at a
  // time and never the same twice in a row.
  GameObject* menuCam = Required(cameras.menu, "RendererCam");
  GameObject* flights = w.CreateObject("CameraFlights");
  const std::vector<std::vector<CameraPath::Waypoint>> paths = {
      {{{6, 2.2f, 6}, {}}, {{-6, 2.8f, 6}, {}}, {{-6, 2.2f, -6}, {}}, {{6, 2.8f, -6}, {}}},
      {{{2, 1.0f, 7}, {}}, {{7, 3.5f, 0}, {}}, {{2, 1.0f, -7}, {}}},
      {{{0, 6, 0.5f}, {}}, {{5, 3, 5}, {}}, {{-5, 3, 5}, {}}, {{0, 6, 0.5f}, {}}}};
  for (size_t i = 0; i < paths.size(); ++i) {
    GameObject* o = w.CreateObject("CamFlight_" + std::to_string(i), flights->transform());
    auto* flight = o->AddComponent<CameraPath>();
    flight->waypoints = paths[i];
    flight->target = menuCam->transform();
    flight->lookAt = vehicle->transform();
    flight->duration = 10 + 2 * float(i);
    o->SetActive(false);
    garage.AnimationPaths.push_back(flight);
  }
  return out;
}

}  // namespace tv::content
