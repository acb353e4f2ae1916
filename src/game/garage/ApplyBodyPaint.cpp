/*
 * When its button fires, shows one paint on the car and leaves the price and colour name with
 * Data_Handler for a later purchase. The record is only read here, to decide whether the buying
 * buttons appear.
 */
#include "game/garage/ApplyBodyPaint.h"

#include "game/data/Data_Info_Handler.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PickerButton.h"

namespace tv {

using namespace garage;

const char* PaintName(int paint) {
  static const char* const names[] = {"Black", "White", "Gray", "Gold", "Green", "Red", "Orange", "Blue", "Yellow"};
  return paint >= 0 && paint < 9 ? names[paint] : "";
}

void ApplyBodyPaint::OnCreate() { btn = HookPickerButton(*this, [this] { GetPaintValue(); }); }

void ApplyBodyPaint::GetPaintValue() {
  vehicleData = CurrentRecord();
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) garageData = handler->garageData;
  Garage_Customization* garage = Garage_Customization::instance.get();
  Data_Handler* pending = Data_Handler::instance.get();
  int paint = int(paintType);
  // Without a colour value for this paint there is no preview, and Color_Value and Paint_index
  // keep their earlier contents.
  if (const std::string* hex = garageData ? garageData->ColorValue(paint) : nullptr) {
    if (garage) garage->PaintPanel_ApplyPaint(*hex);
    Color_Value = PaintName(paint);
    if (garage) garage->ApplyColorTickImage(paint);
    Paint_index = paint;
  }
  if (pending && vehicleData) {
    // The saved paint is only "already bought" while no vinyl covers it.
    bool saved = Paint_index == vehicleData->SavedColor_index && !vehicleData->vinylIsApplied;
    // With saved colour 3, picking paint 3 hides both buttons on a car without vinyl but shows
    // them while a vinyl is applied.
    Show(pending->SaveColorData_Btn, !saved);
    Show(pending->rewardedPaintBtn, !saved);
  }
  if (pending) pending->PaintPrice = Price;
  if (garage) garage->ShowPrice(garage->ShowColorsPrice_Txt, Price);
  if (pending) pending->Color_Value = Color_Value;
}

}  // namespace tv
