/*
 * Previews a spoiler from the current car model's own list and, if that works, leaves its index
 * and price in Data_Handler, from which SaveSpoilersData takes them.
 */
#include "game/garage/ApplySpoiler.h"

#include "game/garage/AddOnPreview.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PickerButton.h"

namespace tv {

using namespace garage;

void ApplySpoiler::OnCreate() { btn = HookPickerButton(*this, [this] { ChangeSpoiler(); }); }

void ApplySpoiler::OnEnable() {
  VehicleDataManager* manager = VehicleDataManager::instance.get();
  if (!btn || !manager || !manager->vehicleCustomization) return;
  // The list belongs to the model on show, so the limit differs per car: with 3 spoilers, item 2
  // responds and item 3 does not.
  btn->interactable = spoiler_index >= 0 && spoiler_index < int(manager->vehicleCustomization->Spoilers.size());
}

void ApplySpoiler::ChangeSpoiler() {
  vehicleDataManager = VehicleDataManager::instance;
  vehicleData = CurrentRecord();
  VehicleDataManager* manager = vehicleDataManager.get();
  Data_Handler* pending = Data_Handler::instance.get();
  // A null record stops the preview too, because the button choice below reads the saved spoiler
  // from it.
  if (!manager || !vehicleData || !manager->vehicleCustomization) return;
  if (!PreviewAddOn(*this, manager->vehicleCustomization->Spoilers, spoiler_index)) return;
  if (pending) {
    pending->SpoilersIndex = spoiler_index;
    Show(pending->SaveSpoilersData_Btn, !(vehicleData->SpoilerIsApplied && spoiler_index == vehicleData->SavedSpoiler_index));
    pending->SpoilerPrice = Price;
  }
  if (Garage_Customization* garage = Garage_Customization::instance.get()) garage->ShowPrice(garage->ShowSpoilersPrice_Txt, Price);
}

}  // namespace tv
