#pragma once
// One rim colour of the rim-colour grid: colours the rims at once and remembers the pick; the
// colour is bought with the rims.
#include <memory>

#include "game/data/GarageData.h"
#include "game/data/VehicleData.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class ApplyRimPaint : public Component {
 public:
  BodyColorValue paintType = BodyColorValue::Black;
  Ref<Button> btn;
  int index = 0;
  std::shared_ptr<VehicleData> vehicleData;
  std::shared_ptr<GarageData> garageData;

  void OnCreate() override;
  void RegisterOperations() override {
    Field("paintType", &ApplyRimPaint::paintType);
    Field("btn", &ApplyRimPaint::btn);
    Op("GetPaintValue", &ApplyRimPaint::GetPaintValue);
  }
  void GetPaintValue();
};

}  // namespace tv
