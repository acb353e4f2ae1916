/*
 * Makes the ad components known to the scene loader, so that a scene file can name them. The types
 * are registered one by one, so a new ad component needs its own line here before a scene file can
 * use it; the order of the lines carries no meaning in this function.
 */
#include "game/ads/AdsComponents.h"

#include "game/ads/AdShowGameplay.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/ads/NativeAdController.h"
#include "game/ads/NativeInterstitialController.h"
#include "game/ads/NativeMrecController.h"
#include "game/ads/SdkBanner.h"
#include "game/ads/SdkInterstitial.h"
#include "game/ads/SdkMrecBanner.h"
#include "game/ads/SdkRewarded.h"
#include "game/ads/TimerAds.h"
#include "game/ads/adLoadingCanvas.h"
#include "platform/scene/ComponentTypes.h"

namespace tv {

void RegisterAdsComponents(ComponentTypes& types) {
  types.Add<AdsManager>();
  types.Add<TimerAds>();
  types.Add<SdkInterstitial>();
  types.Add<SdkRewarded>();
  types.Add<AppOpenAdManager>();
  types.Add<SdkBanner>();
  types.Add<SdkMrecBanner>();
  types.Add<NativeAdController>();
  types.Add<NativeInterstitialController>();
  types.Add<NativeMrecController>();
  types.Add<AdShowGameplay>();
  types.Add<adLoadingCanvas>();
}

}  // namespace tv
