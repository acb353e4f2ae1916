#include "content/GameComponentTypes.h"

#include "game/ads/AdsComponents.h"

namespace tv::content {

void RegisterGameComponents(ComponentTypes& types) {
  RegisterPlatformComponents(types);
  RegisterAdsComponents(types);
}

}  // namespace tv::content
