#include "content/GameComponentTypes.h"

#include "content/ParkingProp.h"
#include "game/ads/AdsComponents.h"
#include "game/parking/ParkingComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterAdsComponents(types);
  RegisterParkingComponents(types);
  types.Add<ParkingProp>();
}

}  // namespace tv::content
