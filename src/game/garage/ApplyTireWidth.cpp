/*
 * Turns the slider position into a width step, scales the wheels to it and keeps the pending width
 * price in Data_Handler. ChangeWidth runs on each slider change; the preview comes first, and
 * pricing follows only when garage, pending data and record all exist. The width price is kept
 * apart from the tread price, because both the rim and the tyre purchase add it to their own.
 */
#include "game/garage/ApplyTireWidth.h"

#include <cmath>

#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"

namespace tv {

using namespace garage;

void ApplyTireWidth::RegisterOperations() {
  Field("slider", &ApplyTireWidth::slider);
  Field("Prices", &ApplyTireWidth::Prices);
  Op("ChangeWidth", &ApplyTireWidth::ChangeWidth);
  Op("SaveWidth", &ApplyTireWidth::SaveWidth);
  Op("DisableAllTireWidthSelections", &ApplyTireWidth::DisableAllTireWidthSelections);
}

void ApplyTireWidth::OnCreate() {
  if (!slider) slider = GetComponent<Slider>();
  if (Slider* s = slider.get()) s->onValueChanged.AddListener([this] { ChangeWidth(); });
  else log().Warningf("ApplyTireWidth: no slider on {}", gameObject()->name());
}

// Truncates towards zero, so 2.7 gives step 2; without a slider the step is 0.
int ApplyTireWidth::Step() const { return slider ? int(std::trunc(slider->value())) : 0; }

void ApplyTireWidth::ChangeWidth() {
  vehicleDataManager = VehicleDataManager::instance;
  vehicleData = CurrentRecord();
  VehicleDataManager* manager = vehicleDataManager.get();
  Garage_Customization* garage = Garage_Customization::instance.get();
  Data_Handler* pending = Data_Handler::instance.get();
  int step = Step();
  // Each step needs a price. A step outside Prices returns before the pending width, the markers
  // or the wheels change.
  if (step < 0 || step >= int(Prices.size())) {
    log().Warningf("ApplyTireWidth: width step {} has no price (the slider has {} steps)", step, Prices.size());
    return;
  }
  tireWidth_index = step;
  if (pending) pending->TireWidthIndex = step;
  currentWheelWidthPrice = Prices[step];
  if (garage) {
    RestartTweens(garage->ShowRimsPrice_Txt);
    garage->PlayClick();
  }
  DisableAllTireWidthSelections();
  if (manager) manager->ScaleWheels(step);
  // The markers were all hidden just above, so at most one shows. A step above 3 can have a price
  // and still shows none.
  if (garage && step >= 0 && step <= 3 && step < int(garage->TireWidthSelections.size())) Show(garage->TireWidthSelections[step]);
  if (!garage || !pending || !vehicleData) return;
  // The saved width costs nothing, so the text falls back to the tread price alone. With a 500
  // tread pending, a 200 width shows 700 and returning to the saved width shows 500.
  if (step == vehicleData->SavedTireWidth_index) {
    pending->WheelsWidthPrice = 0;
    SetText(garage->ShowTirePrice_Txt, std::to_string(pending->TiresPrice));
    garage->WidthIsChanged = false;
    if (!garage->WheelIsChanged) Hide(pending->SaveTiresData_Btn);
  } else {
    Show(pending->SaveTiresData_Btn);
    pending->WheelsWidthPrice = Prices[step];
    SetText(garage->ShowTirePrice_Txt, std::to_string(Prices[step] + pending->TiresPrice));
    garage->WidthIsChanged = true;
  }
}

// Writes the step straight into the record in memory; it charges nothing and does not save the
// record.
void ApplyTireWidth::SaveWidth() {
  if (auto record = CurrentRecord()) record->SavedTireWidth_index = Step();
}

void ApplyTireWidth::DisableAllTireWidthSelections() {
  if (Garage_Customization* garage = Garage_Customization::instance.get())
    for (auto& marker : garage->TireWidthSelections) Hide(marker);
}

}  // namespace tv
