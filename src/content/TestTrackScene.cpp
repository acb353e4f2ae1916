// "TestTrack": a drivable proving ground for the car physics (--scene TestTrack). Flat ground,
// two ramps, a slalom of cones, a low-friction patch and a trigger gate that logs crossings.
// The player's car of the garage ("PlayerVehicleID") is driven with the city set-up.
// Keys: arrows / WASD steer, drive and brake (brake at a stop reverses), Space handbrake, Shift boost,
// C (gamepad Y) the next car of the catalogue, V (gamepad X) the next driving mode's set-up.
#include <array>

#include "content/SceneBuilders.h"
#include "game/city/VehicleHandling.h"
#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/data/VehicleDataManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

namespace {

GameObject* Block(World& w, const char* name, glm::vec3 pos, glm::vec3 size, glm::vec4 color, float friction = 1.0f,
                  glm::vec3 eulerDeg = glm::vec3(0)) {
  GameObject* o = w.CreateObject(name);
  o->transform()->localPosition = pos;
  o->transform()->SetLocalEulerAngles(eulerDeg);
  auto* c = o->AddComponent<BoxCollider>();
  c->size = size;
  c->material.friction = friction;
  GameObject* look = w.CreateObject("Mesh", o->transform());
  look->transform()->localScale = size;
  auto* mr = look->AddComponent<MeshRenderer>();
  mr->mesh = Mesh::Box();
  mr->SetSharedMaterial(Material::Make(std::string(name) + "_Mat", color));
  return o;
}

// Logs each crossing of the timing gate, so a run shows the trigger hooks working.
class TimingGate : public Component {
 public:
  int crossings = 0;
  void OnTriggerEnter(Collider& other) override {
    if (other.attachedRigidbody() && other.attachedRigidbody()->GetComponent<VehicleController>())
      log().Infof("TestTrack: gate crossed ({})", ++crossings);
  }
};

// Spawns the catalogue's cars on the start line and switches between them and between the
// driving modes' set-ups, so drive type, aids and top speed can be felt side by side.
class TestTrackDriver : public Component {
 public:
  enum class Mode { City, Parking, Stunts };
  std::vector<Ref<GameObject>> cars;  // the garage's templates, car-index order
  int carIndex = 0;
  Mode mode = Mode::City;
  Ref<VehicleSceneManager> sceneManager;
  Ref<VehicleCamera> vehicleCamera;
  Ref<Text> speedText, carInfo;
  Ref<GameObject> current;
  glm::vec3 start{0, 0.3f, 0};

  void RegisterOperations() override {
    Op("NextCar", &TestTrackDriver::NextCar);
    Op("NextMode", &TestTrackDriver::NextMode);
  }
  void OnFrame() override {
    Input* in = engine().Get<Input>();
    if (!in) return;
    bool padNextCar = in->GamepadControl("Y") > 0.5f, padNextMode = in->GamepadControl("X") > 0.5f;
    if (in->GetKeyDown("C") || (padNextCar && !padNextCar_)) NextCar();
    if (in->GetKeyDown("V") || (padNextMode && !padNextMode_)) NextMode();
    padNextCar_ = padNextCar;
    padNextMode_ = padNextMode;
  }
  void NextCar() {
    if (cars.empty()) return;
    carIndex = (carIndex + 1) % int(cars.size());
    Spawn();
  }
  void NextMode() {
    mode = Mode((int(mode) + 1) % 3);
    Spawn();
  }

  // Replaces the car on the track by a fresh copy of car `carIndex` with the mode's set-up.
  void Spawn() {
    if (carIndex < 0 || carIndex >= int(cars.size()) || !cars[carIndex]) {
      log().Warningf("TestTrack: car {} is not in the garage", carIndex);
      return;
    }
    if (GameObject* old = current.get()) {
      old->SetActive(false);  // gone from the physics world before the next step
      world().Destroy(old);
    }
    GameObject* car = world().Instantiate(*cars[carIndex]);
    car->transform()->localPosition = start;
    car->transform()->localRotation = glm::quat(1, 0, 0, 0);
    car->SetActive(true);
    current = car;
    auto* vc = car->GetComponent<VehicleController>();
    if (!vc) {
      log().Warningf("TestTrack: {} has no vehicle controller", car->name());
      return;
    }
    vc->SetParked(false);
    auto* manager = car->GetComponent<VehicleDataManager>();
    const VehicleData* record = manager ? manager->data.get() : nullptr;
    static constexpr std::array<const char*, 3> kModes{"city", "parking", "stunts"};
    if (mode == Mode::Stunts) {
      game::VehicleHandling::UpdateVehicle_Physics_Stunts(car, record, log());
    } else if (!record) {
      log().Warningf("TestTrack: {} has no record; it drives with its model's own handling", car->name());
    } else if (mode == Mode::City) {
      game::VehicleHandling::UpdateVehicle_Physics_City(*vc, *record);
    } else {
      game::VehicleHandling::UpdateVehicle_Physics_Parking(*vc, *record);
    }
    if (auto* m = sceneManager.get()) m->RegisterPlayerVehicle(vc);
    if (auto* cam = vehicleCamera.get()) cam->playerCar = vc;
    vc->speedText = speedText;
    static constexpr std::array<const char*, 4> kDrives{"front-wheel", "rear-wheel", "all-wheel", "biased"};
    std::string aids = std::string(vc->ABS ? " ABS" : "") + (vc->TCS ? " TCS" : "") + (vc->ESP ? " ESP" : "");
    std::string info = fmt::format("{} ({} set-up): {} drive, {:.0f} km/h, aids:{}", record ? record->VehicleName : car->name(),
                                   kModes[int(mode)], kDrives[int(vc->driveType) & 3], vc->maxSpeed, aids.empty() ? " none" : aids);
    if (auto* label = carInfo.get()) label->text = info;
    log().Info("TestTrack: " + info);
  }

 private:
  bool padNextCar_ = false, padNextMode_ = false;
};

}  // namespace

void BuildTestTrack(SceneBuild& b, ContentState& state) {
  World& w = b.world;
  Engine& engine = w.engine();
  if (!engine.Get<PhysicsWorld>()) engine.log().Warning("TestTrack: no physics world; the car will not move");
  Block(w, "Ground", {0, -1, 0}, {400, 2, 400}, {0.35f, 0.4f, 0.35f, 1});
  // Ramps: a gentle one and a steep kicker.
  Block(w, "Ramp_Low", {0, 0.6f, 60}, {8, 0.4f, 16}, {0.6f, 0.6f, 0.65f, 1}, 1.0f, {-8, 0, 0});
  Block(w, "Ramp_Kicker", {20, 1.0f, 60}, {6, 0.4f, 10}, {0.7f, 0.5f, 0.3f, 1}, 1.0f, {-18, 0, 0});
  // Slalom: cones 15 m apart, alternating sides.
  for (int i = 0; i < 8; ++i) {
    GameObject* cone = w.CreateObject("Cone_" + std::to_string(i));
    cone->transform()->localPosition = {-30.0f + (i % 2 ? 2.5f : -2.5f), 0.4f, 20.0f + 15.0f * i};
    cone->AddComponent<BoxCollider>()->size = {0.5f, 0.8f, 0.5f};
    cone->AddComponent<Rigidbody>()->mass = 4;
    auto* mr = cone->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::Cylinder(0.25f, 0.8f, 12);
    mr->SetSharedMaterial(Material::Make("Cone", {1, 0.45f, 0, 1}));
  }
  // Low-friction patch (wet ice), 40 x 60 m, a thin slab on the ground.
  Block(w, "IcePatch", {40, 0.01f, 40}, {40, 0.02f, 60}, {0.75f, 0.85f, 1, 1}, 0.15f);
  // Timing gate across the start straight.
  GameObject* gate = w.CreateObject("TimingGate");
  gate->transform()->localPosition = {0, 2, 25};
  auto* gc = gate->AddComponent<BoxCollider>();
  gc->size = {12, 4, 1};
  gc->isTrigger = true;
  gate->AddComponent<TimingGate>();

  GameObject* manager = w.CreateObject("VehicleSceneManager");
  auto* vsm = manager->AddComponent<VehicleSceneManager>();

  GameObject* canvas = w.CreateObject("Canvas");
  GameObject* label = w.CreateObject("SpeedText", canvas->transform());
  auto* speedText = label->AddComponent<Text>();
  GameObject* infoLabel = w.CreateObject("CarInfo", canvas->transform());
  auto* carInfo = infoLabel->AddComponent<Text>();
  carInfo->fontSize = 20;

  GameObject* rig = w.CreateObject("PlayerCamera");
  auto* cam = rig->AddComponent<VehicleCamera>();
  GameObject* lens = w.CreateObject("Main Camera", rig->transform());
  lens->SetTag("MainCamera");
  lens->AddComponent<Camera>();
  GameObject* cine = w.CreateObject("CinematicCameraSystem");
  cine->transform()->localPosition = {12, 6, 30};
  cam->cinematicCamera = cine->transform();
  cam->cinematicFov = cine->AddComponent<FieldOfViewHolder>();
  GameObject* sun = w.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();

  // Started straight from the command line the boot scene never ran: build the garage here.
  if (!state.garage.garage) BuildGarageObjects(w, state);
  auto* driver = w.CreateObject("TestTrackDriver")->AddComponent<TestTrackDriver>();
  driver->cars = state.garage.garage->Cars;
  driver->sceneManager = vsm;
  driver->vehicleCamera = cam;
  driver->speedText = speedText;
  driver->carInfo = carInfo;
  Store* store = engine.Get<Store>();
  int index = store ? keys::Get(*store, keys::PlayerVehicleID) : 0;
  if (index < 0 || index >= int(driver->cars.size())) {
    engine.log().Warningf("TestTrack: PlayerVehicleID {} is not a car of the garage; driving car 0", index);
    index = 0;
  }
  driver->carIndex = index;
  if (driver->cars.empty()) engine.log().Warning("TestTrack: the garage has no cars");
  else driver->Spawn();
}

}  // namespace tv::content
