/*
 * Adds the data library's components to the type table the caller passes in; a new component class
 * needs both its include and its own line here.
 */
#include "game/data/DataComponents.h"

#include "game/data/Data_Info_Handler.h"
#include "game/data/ShowCash.h"
#include "game/data/TireWidth.h"
#include "game/data/VehicleCustomization.h"
#include "game/data/VehicleDataManager.h"
#include "game/data/Vehicles_Data_Container.h"

namespace tv {

void RegisterDataComponents(ComponentTypes& types) {
  types.Add<Data_Info_Handler>();
  types.Add<ShowCash>();
  types.Add<TireWidth>();
  types.Add<VehicleCustomization>();
  types.Add<VehicleDataManager>();
  types.Add<Vehicles_Data_Container>();
}

}  // namespace tv
