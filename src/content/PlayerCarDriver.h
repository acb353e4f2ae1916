#pragma once
// The player's car in a driving scene: spawned from the garage's templates with the handling
// set-up of the scene's mode, followed by the vehicle camera, its speed on the dashboard label.
#include <array>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "content/SceneBuilders.h"
#include "game/city/VehicleHandling.h"
#include "game/data/VehicleDataManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/vehicle.h"

namespace tv::content {

// Spawns the player's car of the catalogue at `start` with a driving mode's set-up. With
// switching allowed (the test track), C / gamepad Y takes the next car and V / gamepad X the
// next mode's set-up, so drive type, aids and top speed can be felt side by side.
class PlayerCarDriver : public Component {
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
    Op("NextCar", &PlayerCarDriver::NextCar);
    Op("NextMode", &PlayerCarDriver::NextMode);
  }
  bool allowSwitching = false;

  void OnFrame() override {
    Input* in = engine().Get<Input>();
    if (!in || !allowSwitching) return;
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
      log().Warningf("Driving: car {} is not in the garage", carIndex);
      return;
    }
    if (GameObject* old = current.get()) {
      old->SetActive(false);  // gone from the physics world before the next step
      world().Destroy(old);
    }
    GameObject* car = world().Instantiate(*cars[carIndex]);
    car->transform()->SetLocalPosition(start);
    car->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    car->SetActive(true);
    current = car;
    auto* vc = car->GetComponent<VehicleController>();
    if (!vc) {
      log().Warningf("Driving: {} has no vehicle controller", car->name());
      return;
    }
    vc->SetParked(false);
    auto* manager = car->GetComponent<VehicleDataManager>();
    const VehicleData* record = manager ? manager->data.get() : nullptr;
    static constexpr std::array<const char*, 3> kModes{"city", "parking", "stunts"};
    if (mode == Mode::Stunts) {
      game::VehicleHandling::UpdateVehicle_Physics_Stunts(car, record, log());
    } else if (!record) {
      log().Warningf("Driving: {} has no record; it drives with its model's own handling", car->name());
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
    log().Info("Driving: " + info);
  }

 private:
  bool padNextCar_ = false, padNextMode_ = false;
};


// The rig every driving scene shares: the vehicle scene manager, the chase camera with its
// cinematic camera, the sun, a dashboard with the speed label, and the player's car
// ("PlayerVehicleID") spawned at `start` with the mode's set-up.
PlayerCarDriver* BuildDrivingRig(World& w, ContentState& state, PlayerCarDriver::Mode mode, bool allowSwitching,
                                 glm::vec3 start = {0, 0.3f, 0});

}  // namespace tv::content
