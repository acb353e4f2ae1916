#pragma once
// On every car model: loads the car's record from its save file when the model is shown, applies
// the record's visual state (rims, tyres, paint or vinyl, spoiler, skooper, rim colour) to the
// model, and writes the record back after every purchase.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Economy.h"
#include "game/data/GarageData.h"
#include "game/data/VehicleCustomization.h"
#include "game/data/VehicleData.h"
#include "game/data/VehicleSaveFile.h"
#include "platform/core/Component.h"
#include "platform/vehicle/VehicleController.h"

namespace tv {

class VehicleDataManager : public Component {
 public:
  std::shared_ptr<VehicleData> data;  // this car's record (shared by every copy of the model)
  Ref<VehicleCustomization> vehicleCustomization;
  // Rim scale per tyre-width level; set before every load.
  glm::vec3 ScaleLevel_0{1, 1, 1};
  glm::vec3 ScaleLevel_1{1, 1, 1};
  glm::vec3 ScaleLevel_2{1, 1, 1};
  glm::vec3 ScaleLevel_3{1, 1, 1};
  std::vector<Ref<GameObject>> wheels;  // the rim copies of the last wheel fitting

  // The manager most recently enabled; null once it is destroyed.
  inline static Ref<VehicleDataManager> instance;

  void OnEnable() override;
  void OnStart() override { CheckWheelsDelay(); }
  void RegisterOperations() override;

  void SaveVehicleData();
  void LoadVehicleData();
  void CreateVehicleDataFiles();
  void Apply_AllSettings();
  void AdjustVehicleUpgradeLevels();
  void CheckWheels();
  void CheckAllVisuals();
  void CheckVinyls();
  void CheckRimsColor();
  void CheckSpoilers();
  void CheckSkoopers();
  void CheckWheelsDelay();
  bool isSaveFile();

  // The wheel swap of CheckWheels with any rim model (the garage's rim picker previews with it):
  // hides the wheel models' children, fits a copy of `rim` on each (right-hand ones mirrored),
  // sizes the wheel colliders to the rim and scales the copies to `widthStep`. False (logged)
  // without a controller or rim.
  bool FitWheels(const Ref<GameObject>& rim, int widthStep);
  // Shows each fitted wheel's tyre of the current width and scales its rim to `widthStep`
  // (0..3; other steps leave the scale alone).
  void ScaleWheels(int widthStep);

  // What SaveVehicleData would write, without writing it (folders are made): a purchase writes it
  // itself, in step with the charge.
  IoResult<PurchaseSave> PrepareSave();
  void PlaySaveSound();
  // The file calls saves go through: the engine's FileOps when one is provided (tests inject a
  // failing disk there), else the system's.
  const FileOps& FileLayer();

  const std::string& path() const { return Path; }
  const std::shared_ptr<GarageData>& garage() const { return garageData; }

 private:
  // The three paths of this record, or nothing (logged) when the data folder, the handler or a
  // safe record name is missing.
  std::optional<SaveFilePaths> Paths();
  void ReadSaveFile(const SaveFilePaths& p);
  void ApplyRecord();
  void LogFolder();
  Task WheelsAfterDelay();

  std::shared_ptr<GarageData> garageData;
  Ref<VehicleController> car;
  Ref<GameObject> wheel;
  std::string Path;
};

}  // namespace tv
