/*
 * Checks an item against the Skoopers list of the current car model, previews it, and records its
 * index and price in Data_Handler, where SaveSkoopersData charges for them.
 */
#include "game/garage/ApplySkoopers.h"

#include "game/garage/AddOnPreview.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PickerButton.h"

namespace tv {

using namespace garage;

void ApplySkoopers::OnCreate() { btn = HookPickerButton(*this, [this] { ChangeSkooper(); }); }

void ApplySkoopers::OnEnable() {
  VehicleDataManager* manager = VehicleDataManager::instance.get();
  if (!btn || !manager || !manager->vehicleCustomization) return;
  btn->interactable = skooper_index >= 0 && skooper_index < int(manager->vehicleCustomization->Skoopers.size());
}

void ApplySkoopers::ChangeSkooper() {
  vehicleDataManager = VehicleDataManager::instance;
  vehicleData = CurrentRecord();
  VehicleDataManager* manager = vehicleDataManager.get();
  Data_Handler* pending = Data_Handler::instance.get();
  if (!manager || !vehicleData || !manager->vehicleCustomization) return;
  // A failed preview returns before the pending index and price are touched, so they keep their
  // earlier values.
  if (!PreviewAddOn(*this, manager->vehicleCustomization->Skoopers, skooper_index)) return;
  if (pending) {
    pending->SkoopersIndex = skooper_index;
    // Hidden only when this item is both applied and saved: once RemoveSkoopers has cleared the
    // flag, picking the saved index shows the button again.
    Show(pending->SaveSkoopersData_Btn, !(vehicleData->SkooperIsApplied && skooper_index == vehicleData->SavedSkooper_index));
    pending->SkooperPrice = Price;
  }
  if (Garage_Customization* garage = Garage_Customization::instance.get()) garage->ShowPrice(garage->ShowSkoopersPrice_Txt, Price);
}

}  // namespace tv
