/*
 * Handles a press on a vinyl item: it checks the player's car and the vinyl index, changes the
 * body material, then hands index and price to Data_Handler, whose SaveVinylsData charges for
 * them. The car's record is read here but not written. OnEnable applies the same range checks to
 * decide whether the button responds.
 */
#include "game/garage/ApplyBodyVisuals.h"

#include "game/data/Keys.h"
#include "game/data/Vehicles_Data_Container.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/GarageUi.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PickerButton.h"
#include "platform/core/Engine.h"

namespace tv {

using namespace garage;

void ApplyBodyVisuals::OnCreate() { btn = HookPickerButton(*this, [this] { ApplyVisuals(); }); }

void ApplyBodyVisuals::OnEnable() {
  Vehicles_Data_Container* container = Vehicles_Data_Container::instance.get();
  Store& store = ProgressStore(engine());
  int car = keys::Get(store, keys::PlayerVehicleID);
  // An early return leaves the button's state as it was. With 5 vinyls on the car, indexes 0 to 4
  // can be pressed.
  if (!btn || !container || car < 0 || car >= int(container->vehicle.size())) return;
  btn->interactable = Vinyls_index >= 0 && Vinyls_index < int(container->vehicle[car].Vinyls.size());
}

void ApplyBodyVisuals::ApplyVisuals() {
  vehicleData = CurrentRecord();
  Vehicles_Data_Container* container = Vehicles_Data_Container::instance.get();
  Store& store = ProgressStore(engine());
  int car = keys::Get(store, keys::PlayerVehicleID);
  if (!container || car < 0 || car >= int(container->vehicle.size())) {
    log().Warningf("ApplyBodyVisuals: no container entry for car {}", car);
    return;
  }
  Vehicle& entry = container->vehicle[car];
  if (Vinyls_index < 0 || Vinyls_index >= int(entry.Vinyls.size())) {
    log().Warningf("ApplyBodyVisuals: vinyl {} is not among the {} vinyls of car {}", Vinyls_index, entry.Vinyls.size(), car);
    return;
  }
  if (entry.BodyMaterial) {
    entry.BodyMaterial->color = glm::vec4(1, 1, 1, 1);
    entry.BodyMaterial->mainTexture = entry.Vinyls[Vinyls_index];
  }
  Data_Handler* pending = Data_Handler::instance.get();
  if (pending) {
    pending->VinylsIndex = Vinyls_index;
    // The index alone is not enough: buying paint clears vinylIsApplied but keeps
    // SavedVinyl_index, so with vinyl 2 saved and then painted over, picking 2 shows the buttons
    // again. A null record counts as unsaved.
    bool saved = vehicleData && vehicleData->vinylIsApplied && Vinyls_index == vehicleData->SavedVinyl_index;
    Show(pending->SaveVinylsData_Btn, !saved);
    Show(pending->rewardedVinylBtn, !saved);
    pending->VinylsPrice = Price;
  }
  if (Garage_Customization* garage = Garage_Customization::instance.get()) garage->ShowPrice(garage->ShowVinylsPrice_Txt, Price);
}

}  // namespace tv
