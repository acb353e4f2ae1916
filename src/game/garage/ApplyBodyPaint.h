#pragma once
// One paint of the paint grid: previews it on the car on show and leaves it pending.
#include <memory>
#include <string>

#include "game/data/GarageData.h"
#include "game/data/VehicleData.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class ApplyBodyPaint : public Component {
 public:
  BodyColorValue paintType = BodyColorValue::Black;
  std::string Color_Value;
  Ref<Button> btn;
  int Paint_index = 0;
  int Price = 1000;  // cash
  std::shared_ptr<VehicleData> vehicleData;
  std::shared_ptr<GarageData> garageData;

  void OnCreate() override;
  void RegisterOperations() override {
    Field("paintType", &ApplyBodyPaint::paintType);
    Field("Price", &ApplyBodyPaint::Price);
    Field("btn", &ApplyBodyPaint::btn);
    Op("GetPaintValue", &ApplyBodyPaint::GetPaintValue);
  }
  void GetPaintValue();
};

// The member name of a colour ("Black" .. "Yellow"); "" outside 0..8.
const char* PaintName(int paint);

}  // namespace tv
