/*
 * Enters the garage's component classes, one by one, in the type table that the caller passes in.
 * Nothing else happens here: the function keeps no state and reads nothing back.
 */
#include "game/garage/GarageComponents.h"

#include "game/garage/ApplyBodyPaint.h"
#include "game/garage/ApplyBodyVisuals.h"
#include "game/garage/ApplyRimPaint.h"
#include "game/garage/ApplySkoopers.h"
#include "game/garage/ApplySpoiler.h"
#include "game/garage/ApplyTire.h"
#include "game/garage/ApplyTireWidth.h"
#include "game/garage/ApplyWheels.h"
#include "game/garage/CanvasGarage_3D.h"
#include "game/garage/Data_Handler.h"
#include "game/garage/Door.h"
#include "game/garage/DoorsHandler.h"
#include "game/garage/DragMouseOrbitAutomated.h"
#include "game/garage/Garage_Customization.h"
#include "game/garage/PlayerVehicleSttings.h"
#include "game/garage/PlayerVehicle_Settings.h"
#include "game/garage/PositiveIntCorrector.h"
#include "game/garage/UltimateGarageCam.h"
#include "game/garage/Upgrades_Manager.h"
#include "game/garage/VehicleComplete_info.h"
#include "game/garage/VehicleParts.h"
#include "game/garage/VehicleSelection.h"
#include "game/garage/Vehicle_Elements.h"

namespace tv {

// Add receives the class as a template argument and no name string, so the full class definition
// has to be visible. A new garage component therefore needs both an include above and a line here.
void RegisterGarageComponents(ComponentTypes& types) {
  types.Add<ApplyBodyPaint>();
  types.Add<ApplyBodyVisuals>();
  types.Add<ApplyRimPaint>();
  types.Add<ApplySkoopers>();
  types.Add<ApplySpoiler>();
  types.Add<ApplyTire>();
  types.Add<ApplyTireWidth>();
  types.Add<ApplyWheels>();
  types.Add<CanvasGarage_3D>();
  types.Add<Data_Handler>();
  types.Add<Door>();
  types.Add<DoorsHandler>();
  types.Add<DragMouseOrbitAutomated>();
  types.Add<Garage_Customization>();
  // This class and the next are two distinct types whose names differ by a few letters; neither
  // line is a duplicate of the other.
  types.Add<PlayerVehicleSttings>();
  types.Add<PlayerVehicle_Settings>();
  types.Add<PositiveIntCorrector>();
  types.Add<UltimateGarageCam>();
  types.Add<Upgrades_Manager>();
  types.Add<VehicleComplete_info>();
  types.Add<VehicleParts>();
  types.Add<VehicleSelection>();
  types.Add<Vehicle_Elements>();
}

}  // namespace tv
