/*
 * Looks up the hex string for paintType in the garage data, colours the rims with it, and passes
 * the index to the progress store and to Data_Handler, whose WriteWheels later puts it in the
 * record.
 */
#include "game/garage/ApplyRimPaint.h"

#include "game/data/Data_Info_Handler.h"
#include "game/data/Keys.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PickerButton.h"
#include "platform/core/Engine.h"

namespace tv {

using namespace garage;

void ApplyRimPaint::OnCreate() { btn = HookPickerButton(*this, [this] { GetPaintValue(); }); }

void ApplyRimPaint::GetPaintValue() {
  vehicleData = CurrentRecord();
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) garageData = handler->garageData;
  Garage_Customization* garage = Garage_Customization::instance.get();
  int paint = int(paintType);
  // Without garage data or a hex string nothing is coloured, and index keeps the last successful
  // pick (0 at first), which is what gets stored below.
  if (const std::string* hex = garageData ? garageData->ColorValue(paint) : nullptr) {
    if (garage) {
      garage->RimsPanel_ApplyRimPaint(*hex);
      garage->ApplyRimColorTickImage(paint);
    }
    index = paint;
  }
  // Stored at once, before any purchase: it drives the tick of the rim-colour grid.
  keys::Set(ProgressStore(engine()), keys::RimColorIndex, index);
  if (Data_Handler* pending = Data_Handler::instance.get()) pending->RimPaintIndex = index;
  if (garage) garage->PlayClick();
}

}  // namespace tv
