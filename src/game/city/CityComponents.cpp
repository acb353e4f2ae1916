/*
 * Adds the city's component classes, along with the traffic and walker classes it uses, to the
 * type table passed in by the caller. The table is the only thing changed; no component is created
 * here. A new class needs both its header above and its own Add line below.
 */
#include "game/city/CityComponents.h"

#include "game/city/AudioReverbZone.h"
#include "game/city/Breakables.h"
#include "game/city/Canvas3D_Trigger.h"
#include "game/city/CityProps.h"
#include "game/city/CityQualityLevels.h"
#include "game/city/Clutch_Script.h"
#include "game/city/Gameplay_Handler.h"
#include "game/city/PedestrianTriggers.h"
#include "game/city/PolicePursuer.h"
#include "game/city/SpeedCamFailedAnimHandler.h"
#include "game/city/SpeedCameraTrigger.h"
#include "game/city/SpeedMeterContainer.h"
#include "game/city/TimeManager.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/traffic/RoadNetwork.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/Walker.h"
#include "platform/tween/AnimationEvents.h"

namespace tv {

void RegisterCityComponents(ComponentTypes& types) {
  types.Add<Gameplay_Handler>();
  types.Add<SpeedCameraTrigger>();
  types.Add<SpeedCamFailedAnimHandler>();
  types.Add<enableCurrentSpeed>();
  types.Add<enableRequiredSpeed>();
  types.Add<resetAnimation>();
  types.Add<flashScript>();
  types.Add<FemalePadestrian>();
  types.Add<MalePadestrian>();
  types.Add<RagdollConverter>();
  // The concrete breakables are listed one by one. BreakableBase has pure virtual methods, so no
  // object of that type could be created.
  types.Add<BreakableObjects_Chair>();
  types.Add<Breakable_BusStop>();
  types.Add<Breakable_Trash>();
  types.Add<BrokenMirror>();
  types.Add<CollisionSoundPlay>();
  // The two reverb classes work as a pair: this one shows and hides an object on the player's
  // contact, and AudioReverbZone switches the mixer when it is enabled or disabled.
  types.Add<EnableReverbZone>();
  types.Add<AudioReverbZone>();
  types.Add<GateOpener_Audio>();
  types.Add<City_Optimisation>();
  types.Add<CityQualityLevels>();
  types.Add<RestartTrigger>();
  types.Add<Canvas3D_Trigger>();
  types.Add<SpeedMeterContainer>();
  types.Add<TimeManager>();
  types.Add<Clutch_Script>();
  types.Add<PolicePursuer>();
  types.Add<AnimationEvents>();
  // The town's traffic and walkers.
  types.Add<RoadNetwork>();
  types.Add<TrafficSpawner>();
  types.Add<Sidewalks>();
  types.Add<Walker>();
  types.Add<PedestrianSpawner>();
}

}  // namespace tv
