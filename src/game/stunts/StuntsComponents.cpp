/*
 * Fills the type table it is handed with the component classes a stunt scene is built from, one
 * Add call per class and nothing else.
 */
#include "game/stunts/StuntsComponents.h"

#include "game/stunts/Cashcollectorstunts.h"
#include "game/stunts/CheckPoint_Stunts.h"
#include "game/stunts/ContinuousRotation.h"
#include "game/stunts/FinishPoint_Parkour.h"
#include "game/stunts/HammerScript.h"
#include "game/stunts/MovingFloors.h"
#include "game/stunts/MovingPlatform.h"
#include "game/stunts/ParkourMission.h"
#include "game/stunts/PlayAudio.h"
#include "game/stunts/StarReveal.h"
#include "game/stunts/StuntGhost.h"
#include "game/stunts/StuntsEventsManager.h"
#include "game/stunts/StuntsMissionManager.h"
#include "game/city/TimeManager.h"
#include "game/stunts/TrackPiece.h"

namespace tv {

// The table belongs to the caller and nothing is kept here. A new stunt component needs its own
// line before scene files can name it. StuntsLevelFailed_Trigger has no include of its own above;
// its declaration arrives through one of the other headers.
void RegisterStuntsComponents(ComponentTypes& types) {
  types.Add<StuntsMissionManager>();
  types.Add<ParkourMission>();
  types.Add<CheckPoint_Stunts>();
  types.Add<FinishPoint_Parkour>();
  types.Add<StuntsLevelFailed_Trigger>();
  types.Add<StarReveal>();
  types.Add<HammerScript>();
  types.Add<MovingFloors>();
  types.Add<MovingPlatform>();
  types.Add<ContinuousRotation>();
  types.Add<PlayAudio>();
  types.Add<Cashcollectorstunts>();
  types.Add<TrackPiece>();
  types.Add<StuntGhost>();
  types.Add<StuntsEventsManager>();
}

}  // namespace tv
