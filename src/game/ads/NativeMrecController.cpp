/*
 * Drives the native medium rectangle through a Java plug-in object made at start. Calls go out by
 * method name through native_plugin::Call, and the plug-in's answers come back as the OnMrecAd
 * messages, which keep _boolNativeadMRECLoaded up to date. A show works only while that flag is
 * set; otherwise it turns into a preload. Hiding and failing both lead to a fresh preload, at once
 * or after a delay.
 */
#include "game/ads/NativeMrecController.h"

#include <fmt/format.h>

#include "game/ads/AdsManager.h"
#include "game/ads/NativePlugin.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Screen.h"

namespace tv {

void NativeMrecController::OnCreate() {
  SetInstance(instance);
  // The name must be set before OnStart, because native_plugin::Make hands it to the plug-in as
  // the receiver of its messages.
  gameObject()->SetName("NativeMrecAdManager");
}

void NativeMrecController::OnStart() { pluginInstance = native_plugin::Make(*this, "com.ads.adbridge.NativeMrecAdPlugin"); }

void NativeMrecController::OnDestroy() { HideMrecAd(); }

void NativeMrecController::RegisterOperations() {
  Op("PreloadNativeMRECAd", &NativeMrecController::PreloadNativeMRECAd);
  Op("ShowAdInstantly", &NativeMrecController::ShowAdInstantly);
  Op("ToggleAdVisibility", &NativeMrecController::ToggleAdVisibility);
  Op("HideMrecAd", &NativeMrecController::HideMrecAd);
  Op("OnMrecAdLoaded", &NativeMrecController::OnMrecAdLoaded);
  Op("OnMrecAdFailed", &NativeMrecController::OnMrecAdFailed);
  Op("OnMrecAdHide", &NativeMrecController::OnMrecAdHide);
  Op("OnMrecAdImpression", &NativeMrecController::OnMrecAdImpression);
}

void NativeMrecController::PreloadNativeMRECAd() {
  AdsManager* m = AdsManager::instance.get();
  if (!m || !m->WantTOShowMRECNativeAds) return;
  // The flag is cleared only once a load is wanted, so a call refused by the coordinator's switch
  // leaves the present state alone.
  _boolNativeadMRECLoaded = false;
  std::string id = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::NativeMrec) : native_id_mrec;
  log().Info("MREC: Requested background load... " + id);
  if (!pluginInstance) return;
  native_plugin::Call(log(), pluginInstance.get(), "loadMrecAdInBackground", id);
  log().Info("MREC: Requested background load...");
}

// Scales 320 x 250 points with a 15-point margin to pixels, taking 160 dpi as scale 1 and an
// unknown dpi of 0 likewise. At 320 dpi on a 1080 x 1920 screen the size is 640 x 500 and the
// margin 30, so BottomRight lands at x = 1080 - 640 - 30 = 410, y = 1920 - 500 - 30 = 1390.
NativeMrecController::Placement NativeMrecController::PlacementFor(int position, float dpi, int sw, int sh) {
  float k = dpi == 0 ? 1 : dpi / 160;
  int w = int(320 * k), h = int(250 * k), m = int(15 * k);
  switch (position) {
    case int(AdsManager::MrecAdPosition::TopLeft): return {m, m, w, h};
    case int(AdsManager::MrecAdPosition::TopRight): return {sw - w - m, m, w, h};
    case int(AdsManager::MrecAdPosition::BottomLeft): return {m, sh - h - m, w, h};
    case int(AdsManager::MrecAdPosition::BottomRight): return {sw - w - m, sh - h - m, w, h};
    default: return {0, 0, w, h};
  }
}

void NativeMrecController::ShowAdInstantly(int position) {
  // Without a loaded ad this call shows nothing and only starts a load; the caller has to ask
  // again later.
  if (!_boolNativeadMRECLoaded) {
    log().Warning("MREC not loaded yet!");
    PreloadNativeMRECAd();
    return;
  }
  isShowingAd = true;
  const Screen* screen = engine().Get<Screen>();
  FixedScreen fallback;
  if (!screen) screen = &fallback;
  Placement p = PlacementFor(position, screen->Dpi(), screen->ScreenSize().x, screen->ScreenSize().y);
  if (!pluginInstance) return;
  native_plugin::Call(log(), pluginInstance.get(), "showPreloadedMrecAd", p.x, p.y, p.w, p.h);
  static const char* kCorners[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
  // The bounds check keeps the table lookup in range; a position outside 0 to 3 is logged as its
  // number.
  std::string corner = position >= 0 && position < 4 ? kCorners[position] : std::to_string(position);
  log().Infof("MREC: Showing ad at {} at {}, {}", corner, p.x, p.y);
}

void NativeMrecController::ToggleAdVisibility(bool show) {
  if (!pluginInstance) return;
  native_plugin::Call(log(), pluginInstance.get(), "setAdVisibility", show);
  log().Infof("Native Ad Visibility set to: {}", show ? "True" : "False");
}

void NativeMrecController::HideMrecAd() {
  if (!pluginInstance) return;
  native_plugin::Call(log(), pluginInstance.get(), "hideMrecAd");
  // A hidden ad counts as used, so the flag drops and the next one is requested straight away.
  _boolNativeadMRECLoaded = false;
  PreloadNativeMRECAd();
}

void NativeMrecController::OnMrecAdLoaded(const std::string& message) {
  _boolNativeadMRECLoaded = true;
  log().Info("JAVA SAYS: MREC Preloaded and Ready to Fire! Message: " + message);
}

void NativeMrecController::OnMrecAdFailed(const std::string& message) {
  _boolNativeadMRECLoaded = false;
  log().Error("JAVA SAYS: MREC Failed to load: " + message);
  AdsManager* m = AdsManager::instance.get();
  // The retry goes through PreloadNativeMRECAd, so the coordinator's switch is tested again when
  // the delay ends.
  Invoke("PreloadNativeMRECAd", m ? float(m->nativeMrecOnFailedRefreshTime) : 10.0f);
}

void NativeMrecController::OnMrecAdHide(const std::string& message) {
  _boolNativeadMRECLoaded = false;
  isShowingAd = false;
  log().Info("JAVA SAYS: MREC Hide : " + message);
}

void NativeMrecController::OnMrecAdImpression(const std::string&) { log().Info("JAVA SAYS: MREC Impression Recorded!"); }

}  // namespace tv
