/*
 * Puts a tread's texture and normal map on the shared material and works out what the tyre
 * purchase now costs. That price has two parts, tread and width, and the WheelIsChanged and
 * WidthIsChanged flags keep the save button up while either part is unsaved.
 */
#include "game/garage/ApplyTire.h"

#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PickerButton.h"

namespace tv {

using namespace garage;

void ApplyTire::OnCreate() { btn = HookPickerButton(*this, [this] { ApplyTires(); }); }

void ApplyTire::ApplyTires() {
  vehicleData = CurrentRecord();
  Garage_Customization* garage = Garage_Customization::instance.get();
  Data_Handler* pending = Data_Handler::instance.get();
  if (!garage || !pending || !vehicleData) return;
  // The index must fit both lists, since texture and normal map are read with the same index.
  if (Tire_index < 0 || Tire_index >= int(garage->TireTextures.size()) || Tire_index >= int(garage->TireNormalMap.size())) {
    log().Warningf("ApplyTire: tyre {} is not among the {} tyre textures", Tire_index, garage->TireTextures.size());
    return;
  }
  // Every wheel shares the material, so all four tyres change.
  if (garage->tireMaterial) {
    garage->tireMaterial->mainTexture = garage->TireTextures[Tire_index];
    garage->tireMaterial->normalMap = garage->TireNormalMap[Tire_index];  // a set normal map turns normal mapping on
  }
  pending->TiresIndex = Tire_index;
  int price;
  if (Tire_index == vehicleData->SavedTire_index) {
    price = 0;
    garage->WheelIsChanged = false;
    if (!garage->WidthIsChanged) {
      Hide(pending->SaveTiresData_Btn);
      Hide(pending->rewardedTyresBtn);
    }
  } else {
    price = Price;
    garage->WheelIsChanged = true;
    Show(pending->SaveTiresData_Btn);
    Show(pending->rewardedTyresBtn);
  }
  pending->TiresPrice = price;
  // Same sum that SaveTiresData charges: a 500 tread with a pending width of 200 shows 700, and
  // going back to the saved tread shows 200.
  garage->ShowPrice(garage->ShowTirePrice_Txt, price + pending->WheelsWidthPrice);
}

}  // namespace tv
