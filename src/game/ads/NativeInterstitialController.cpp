/*
 * Preloads a full-screen native ad in the Java plug-in, shows it on demand and tells the
 * coordinator when it is over. Two flags carry the state: one says an ad is ready, the other that
 * one is up. Show, close, hide and failure reports move these flags, and the end of a shown ad is
 * announced through NotifyAdFinished. Closing an ad or failing to load one leads to the next
 * preload.
 */
#include "game/ads/NativeInterstitialController.h"

#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdController.h"
#include "game/ads/NativePlugin.h"
#include "game/ads/TimerAds.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tv {

void NativeInterstitialController::OnCreate() {
  SetInstance(instance);
  // Reports from the plug-in are sent to an object by name, so this must match the name it uses.
  gameObject()->SetName("NativeInterstitialAdManager");
}

void NativeInterstitialController::OnStart() {
  pluginInstance = native_plugin::Make(*this, "com.ads.adbridge.NativeInterstitialAdPlugin");
}

void NativeInterstitialController::OnDestroy() { HideAd(); }

void NativeInterstitialController::RegisterOperations() {
  Op("PreloadNativeInterstitialAd", &NativeInterstitialController::PreloadNativeInterstitialAd);
  Op("ShowAdInstantly", &NativeInterstitialController::ShowAdInstantly);
  Op("TryShowAdInstantly", &NativeInterstitialController::TryShowAdInstantly);
  Op("HideAd", &NativeInterstitialController::HideAd);
  Op("OnInterstitialNativeLoaded", &NativeInterstitialController::OnInterstitialNativeLoaded);
  Op("OnInterstitialNativeFailed", &NativeInterstitialController::OnInterstitialNativeFailed);
  Op("OnInterstitialNativeShow", &NativeInterstitialController::OnInterstitialNativeShow);
  Op("OnInterstitialNativeClosed", &NativeInterstitialController::OnInterstitialNativeClosed);
  Op("OnInterstitialNativeHide", &NativeInterstitialController::OnInterstitialNativeHide);
  Op("OnInterstitialNativeImpression", &NativeInterstitialController::OnInterstitialNativeImpression);
}

void NativeInterstitialController::PreloadNativeInterstitialAd() {
  AdsManager* m = AdsManager::instance.get();
  if (!m || !m->WantTOShowInterNativeAds) return;
  // Readiness is withdrawn before the request and returns only with the loaded report, so no show
  // is attempted in between.
  _boolNativeInterstitialLoaded = false;
  if (!pluginInstance) return;
  std::string id = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::NativeInterstitial) : native_id_interstitial;
  native_plugin::Call(log(), pluginInstance.get(), "loadInterstitialAdInBackground", id);
  log().Info("Native Interstitial: Requested background load... " + id);
}

// True means the show request was sent and a finish notice should follow from a later report;
// false means nothing was started, so the caller must not wait for one.
bool NativeInterstitialController::TryShowAdInstantly() {
  if (isShowingAd) return false;
  if (!_boolNativeInterstitialLoaded) {
    log().Warning("Tried to show Native Interstitial, but it hasn't finished downloading yet!");
    // A miss still does some good: it requests an ad for a later attempt.
    PreloadNativeInterstitialAd();
    return false;
  }
  if (!pluginInstance) return false;
  // Set before the plug-in is called, so a failure reported straight away still counts as the end
  // of a shown ad.
  isShowingAd = true;
  // The banner strip is hidden while the full-screen ad is up; the closed handler makes it visible
  // again.
  if (NativeAdController* banner = NativeAdController::instance.get()) banner->ToggleAdVisibility(false);
  native_plugin::Call(log(), pluginInstance.get(), "showPreloadedInterstitialAd");
  log().Info("Native Interstitial: Showing preloaded ad now!");
  return true;
}

void NativeInterstitialController::ShowAdInstantly() { TryShowAdInstantly(); }

// Discards the current ad and asks for a new one. It leaves isShowingAd alone, so the hide report
// can still tell that an ad was up.
void NativeInterstitialController::HideAd() {
  if (!pluginInstance) return;
  native_plugin::Call(log(), pluginInstance.get(), "hideInterstitialAd");
  _boolNativeInterstitialLoaded = false;
  PreloadNativeInterstitialAd();
}

void NativeInterstitialController::OnInterstitialNativeLoaded(const std::string& message) {
  _boolNativeInterstitialLoaded = true;
  log().Info("JAVA SAYS: Interstitial Preloaded and Ready! Message: " + message);
}

void NativeInterstitialController::OnInterstitialNativeFailed(const std::string& message) {
  // Separates a failed preload from a failed show: only the latter has a sequence waiting to be
  // finished. The old value must be read before the flag is cleared.
  bool wasShowing = isShowingAd;
  isShowingAd = false;
  _boolNativeInterstitialLoaded = false;
  AdsManager* m = AdsManager::instance.get();
  if (wasShowing && m) m->NotifyAdFinished();
  log().Error("JAVA SAYS: Interstitial Failed to load: " + message);
  // The retry delay comes from the coordinator, or is 10 seconds when there is none.
  Invoke("PreloadNativeInterstitialAd", m ? float(m->nativeInterOnFailedRefreshTime) : 10.0f);
}

void NativeInterstitialController::OnInterstitialNativeShow(const std::string&) {
  isShowingAd = true;
  log().Info("JAVA SAYS: Interstitial Ad Shown!");
}

void NativeInterstitialController::OnInterstitialNativeClosed(const std::string&) {
  // Keeps the finish notice to one per shown ad. If a close report is followed by a hide report,
  // the first clears the flag and notifies, and the second finds it false and stays silent.
  bool wasShowing = isShowingAd;
  _boolNativeInterstitialLoaded = false;
  isShowingAd = false;
  AdsManager* m = AdsManager::instance.get();
  if (wasShowing && m) m->NotifyAdFinished();
  if (m) m->isdelayOn = true;
  if (TimerAds* t = TimerAds::instance.get()) t->ReStartTime();
  log().Info("JAVA SAYS: Player clicked the X button!");
  // Only a fully stopped clock is restarted: a scale of 0 becomes 1, while a slowed scale such as
  // 0.5 is kept.
  if (engine().time().timeScale() == 0) engine().time().SetTimeScale(1);
  if (NativeAdController* banner = NativeAdController::instance.get()) banner->ToggleAdVisibility(true);
  PreloadNativeInterstitialAd();
}

// Ends the sequence for an ad taken down without a close report. No preload is requested here,
// since HideAd already does that itself.
void NativeInterstitialController::OnInterstitialNativeHide(const std::string& message) {
  bool wasShowing = isShowingAd;
  _boolNativeInterstitialLoaded = false;
  isShowingAd = false;
  if (AdsManager* m = AdsManager::instance.get(); m && wasShowing) m->NotifyAdFinished();
  log().Info("JAVA SAYS: Interstitial Hide : " + message);
}

void NativeInterstitialController::OnInterstitialNativeImpression(const std::string&) {
  log().Info("JAVA SAYS: Interstitial Impression Recorded!");
}

}  // namespace tv
