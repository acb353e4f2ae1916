/*
 * Drives the native banner strip through the Java plug-in and swaps it with the SDK banner. A
 * request goes out with an id and a rectangle, and the plug-in answers through the On... handlers.
 * A load hides the SDK banner, while a failure brings it back and schedules another try. Reloads
 * go through the coordinator.
 */
#include "game/ads/NativeAdController.h"

#include "game/ads/AdsManager.h"
#include "game/ads/NativePlugin.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/GameObject.h"

namespace tv {

void NativeAdController::OnCreate() {
  SetInstance(instance);
  // The plug-in addresses its messages to this object name, so changing it would cut off the
  // reports.
  gameObject()->SetName("NativeAdManager");
}

void NativeAdController::OnStart() { pluginInstance = native_plugin::Make(*this, "com.ads.adbridge.NativeAdPlugin"); }

void NativeAdController::OnDestroy() { HideNativeAd(); }

void NativeAdController::RegisterOperations() {
  Op("requestInvoke", &NativeAdController::requestInvoke);
  Op("HideNativeAd", &NativeAdController::HideNativeAd);
  Op("ToggleAdVisibility", &NativeAdController::ToggleAdVisibility);
  Op("OnNativeAdLoaded", &NativeAdController::OnNativeAdLoaded);
  Op("OnNativeAdFailed", &NativeAdController::OnNativeAdFailed);
  Op("OnNativeAdImpression", &NativeAdController::OnNativeAdImpression);
  Op("OnResponseFromiOS", &NativeAdController::OnResponseFromiOS);
}

void NativeAdController::RequestAndShowNativeAd(int x, int y, int width, int height, bool showAtTop) {
  std::string id = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::Native) : native_id;
  log().Info("Banner: Requested background load... " + id);
  native_plugin::Call(log(), pluginInstance.get(), "loadAndShowNativeAd", id, x, y, width, height, showAtTop);
}

void NativeAdController::ToggleAdVisibility(bool show) {
  native_plugin::Call(log(), pluginInstance.get(), "setAdVisibility", show);
}

void NativeAdController::HideNativeAd() { native_plugin::Call(log(), pluginInstance.get(), "hideNativeAd"); }

// Takes no arguments so that Invoke can run it by name; without a coordinator the reload is
// skipped.
void NativeAdController::requestInvoke() {
  if (AdsManager* m = AdsManager::instance.get()) m->_LoadNativeAd();
}

void NativeAdController::OnNativeAdLoaded(const std::string& message) {
  _boolNativeadLoaded = true;
  log().Info("AD BRIDGE: Ad Loaded Successfully! Message: " + message);
  if (AdsManager* m = AdsManager::instance.get()) m->_HideBannerAd();
}

// The fallback and the retry both need the coordinator. With its default nativeOnFailedRefreshTime
// of 10, the next request comes 10 seconds after the failure.
void NativeAdController::OnNativeAdFailed(const std::string& errorMessage) {
  _boolNativeadLoaded = false;
  log().Error("AD BRIDGE: Ad Failed! Reason: " + errorMessage);
  if (AdsManager* m = AdsManager::instance.get()) {
    m->_ShowBannerAd();
    HideNativeAd();
    Invoke("requestInvoke", float(m->nativeOnFailedRefreshTime));
  }
}

// The refresh is timed from the impression, not from the load: by default an ad seen at second 5
// is reloaded at second 35.
void NativeAdController::OnNativeAdImpression(const std::string&) {
  if (AdsManager* m = AdsManager::instance.get()) Invoke("requestInvoke", float(m->nativeRefreshTime));
}

void NativeAdController::OnResponseFromiOS(const std::string& response) { log().Info("Response from iOS: " + response); }

}  // namespace tv
