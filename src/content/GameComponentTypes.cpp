#include "content/GameComponentTypes.h"

#include "content/CityProp.h"
#include "game/city/CityComponents.h"
#include "game/scenery/SceneryEffects.h"
#include "game/ads/AdsComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterCityComponents(types);
  RegisterSceneryComponents(types);
  types.Add<CityProp>();
  types.Add<Ragdoll>();
  types.Add<BrokenPieces>();
  types.Add<PoliceCarSpawn>();
  types.Add<SwingArm>();
  types.Add<CinematicFollow>();
  types.Add<BillboardSlat>();
  RegisterAdsComponents(types);
}

}  // namespace tv::content
