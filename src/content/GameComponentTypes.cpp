#include "content/GameComponentTypes.h"

#include "game/ads/AdsComponents.h"
#include "game/stunts/StuntsComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterAdsComponents(types);
  RegisterStuntsComponents(types);
}

}  // namespace tv::content
