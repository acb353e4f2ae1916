/*
 * Adds the parking component classes to the type table it is given, in one call.
 */
#include "game/parking/ParkingComponents.h"

#include "game/parking/ParkingEventsManager.h"
#include "game/parking/ParkingManager.h"
#include "game/parking/ParkingMission_Handler.h"
#include "game/parking/ParkingOuterTrigger.h"
#include "game/parking/ParkingSensors.h"
#include "game/parking/ParkingTrigger.h"
#include "game/parking/Parking_Missions_Manager.h"
#include "game/parking/TopDownView.h"
#include "game/parking/TriggerFrontBack.h"
#include "platform/scene/ComponentTypes.h"

namespace tv {

// A new parking component needs both its include above and an Add line here before scene files can
// name it.
void RegisterParkingComponents(ComponentTypes& types) {
  types.Add<Parking_Missions_Manager>();
  types.Add<ParkingMission_Handler>();
  types.Add<ParkingOuterTrigger>();
  types.Add<ParkingManager>();
  types.Add<ParkingTrigger>();
  types.Add<TriggerFrontBack>();
  types.Add<ParkingSensors>();
  types.Add<TopDownView>();
  types.Add<ParkingEventsManager>();
}

}  // namespace tv
