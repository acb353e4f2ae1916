#pragma once
// Holds the garage catalogue and the save-folder name for the whole run (its object lives
// through scene changes), and paints the car on show from colour text.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/GarageData.h"
#include "game/data/VehicleData.h"
#include "platform/core/Component.h"

namespace tv {

class Data_Info_Handler : public Component {
 public:
  std::shared_ptr<GarageData> garageData;
  std::string PathName;  // the save folder under the app's data folder

  inline static Ref<Data_Info_Handler> instance;

  void OnEnable() override { SetInstance(instance); }
  void OnStart() override;
  void RegisterOperations() override;

  // Body paint of the car on show ("CurrentVehicleID"): default texture (or none) and the colour.
  void PaintPanel_ApplyPaint(std::string_view value);
  // Rim colour of the player's car ("PlayerVehicleID").
  void RimsPanel_ApplyRimPaint(std::string_view value);

  // RRGGBB or RRGGBBAA; alpha 1 when only six digits. A text that is not hexadecimal or is
  // shorter than six digits gives white with a warning (ParseColor tells them apart).
  glm::vec4 GetColorFromString(std::string_view hexString);
  static std::optional<glm::vec4> ParseColor(std::string_view hexString);
  // The text read as a hexadecimal integer (0-9, a-f, A-F); -1 when it is not one.
  static int HexToDec(std::string_view hex);
  static float HexToFloatNormalized(std::string_view hex) { return HexToDec(hex) / 255.0f; }

  const std::shared_ptr<VehicleData>& vehicleData() const { return vehicleData_; }

 private:
  void RefreshVehicleData();
  std::shared_ptr<VehicleData> vehicleData_;  // the current record, refreshed by the paint operations
};

}  // namespace tv
