/*
 * Fits a rim from the garage data's wheel list and leaves its index and price pending for
 * SaveWheelsData. A pick goes through validation, then the price text and buttons, and last the
 * fitting itself. SavedRim_index is only compared here; it changes when Data_Handler commits the
 * pick.
 */
#include "game/garage/ApplyWheels.h"

#include "game/data/Data_Info_Handler.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PickerButton.h"

namespace tv {

using namespace garage;

void ApplyWheels::OnCreate() { btn = HookPickerButton(*this, [this] { ChangeWheels(); }); }

void ApplyWheels::ChangeWheels() {
  vehicleDataManager = VehicleDataManager::instance;
  VehicleDataManager* manager = vehicleDataManager.get();
  vehicleData = CurrentRecord();
  if (Data_Info_Handler* handler = Data_Info_Handler::instance.get()) garageData = handler->garageData;
  if (!manager || !vehicleData || !garageData) return;
  car = manager->GetComponent<VehicleController>();
  // An entry can be in range and still have no wheel object; both cases return before anything is
  // changed or fitted.
  if (wheel_index < 0 || wheel_index >= int(garageData->wheels.size()) || !garageData->wheels[wheel_index].wheel) {
    log().Warningf("ApplyWheels: rim {} is not among the {} rims of the catalogue", wheel_index, garageData->wheels.size());
    return;
  }
  wheel = garageData->wheels[wheel_index].wheel;
  // The number stored beside the wheel is one higher than the grid index: rim 0 is stored as 1.
  // This goes into the record in memory at once, before any purchase.
  vehicleData->SelectedWheel = {wheel, wheel_index + 1};

  Garage_Customization* garage = Garage_Customization::instance.get();
  Data_Handler* pending = Data_Handler::instance.get();
  if (garage) {
    RestartTweens(garage->ShowRimsPrice_Txt);
    garage->PlayClick();
  }
  if (garage && pending) {
    if (wheel_index == vehicleData->SavedRim_index) {
      garage->WheelIsChanged = false;
      pending->WheelsPrice = 0;
      SetText(garage->ShowRimsPrice_Txt, "0");
      // A width that is still unsaved keeps the buttons up even though the rim itself costs
      // nothing.
      if (!garage->WidthIsChanged) {
        Hide(pending->SaveRimsData_Btn);
        Hide(pending->rewardedWheelsBtn);
      }
    } else {
      garage->WheelIsChanged = true;
      pending->WheelsPrice = Price;
      Show(pending->SaveRimsData_Btn);
      Show(pending->rewardedWheelsBtn);
      SetText(garage->ShowRimsPrice_Txt, std::to_string(pending->WheelsPrice));
    }
  }
  if (pending) pending->RimIndex = wheel_index;
  if (garage) garage->ApplyRimsTickImage(wheel_index);
  // The record manager's own wheel swap, at the pending width.
  manager->FitWheels(wheel, pending ? pending->TireWidthIndex : vehicleData->SavedTireWidth_index);
}

}  // namespace tv
