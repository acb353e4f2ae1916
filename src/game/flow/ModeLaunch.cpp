/*
 * Passes scene changes to the current LoadingManager and, for a mode start, then gives the ads
 * manager its turn.
 */
#include "game/flow/ModeLaunch.h"

#include "game/ads/AdsManager.h"
#include "game/flow/LoadingManager.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace tv {

bool ChangeScene(Component& from, std::string_view scene) {
  if (LoadingManager* loader = LoadingManager::instance.get()) {
    loader->LoadScene(scene);
    return true;
  }
  from.log().Errorf("{}: no LoadingManager; cannot load {}", from.ClassName(), scene);
  return false;
}

void LaunchMode(Component& from, std::string_view scene) {
  ChangeScene(from, scene);
  // The callback is empty because nothing here has to follow the ad.
  if (AdsManager* ads = AdsManager::instance.get()) ads->ExecuteAfterMainMenuAdOrImmediately([] {});
}

}  // namespace tv
