/*
 * Assembles the ad objects in code, one set that lasts the whole run and one countdown built into
 * a scene's own canvas. Both functions follow the same path: make the panels through a UiBuilder,
 * add the controlling component, then write pointers to the panels into it. A panel must therefore
 * live as long as the component that points at it.
 */
#include "content/AdsObjects.h"

#include "content/UiBuilder.h"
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
#include "game/services/GDPRInitilizationForm.h"
#include "game/shell/DontDestroy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv::content {

void BuildAdsObjects(World& w) {
  // The overlays sit on their own canvas, under the SDK's ad screen and over every game screen.
  UiBuilder ui(w);
  // Order 900 keeps these overlays below the frame-rate canvas at 999 and the connectivity canvas
  // at 1000.
  GameObject* canvas = ui.MakeCanvas("AdsCanvas", 900);
  // The canvas is a root of its own, not a child of AdsManager, so it needs its own DontDestroy;
  // without it the panel pointers stored below would outlive their panels.
  canvas->AddComponent<DontDestroy>();
  GameObject* loading = ui.MakePanel("adLoadingBG", canvas, Place::Fill(), {0, 0, 0, 0.8f});
  ui.MakeLabel("Message", loading, Place::Centre({933, 80}), "", 37);
  loading->AddComponent<adLoadingCanvas>();
  loading->SetActive(false);
  GameObject* notAvailable = ui.MakePanel("AdNotAvailable", canvas, Place::Centre({600, 280}));
  ui.MakeLabel("Message", notAvailable, Place::At({0.5f, 1}, {0, -47}, {547, 107}), "No video is available right now.\nPlease try again later.", 29);

  GameObject* ads = w.CreateObject("AdsManager");
  ads->AddComponent<DontDestroy>();
  ads->AddComponent<TimerAds>();
  ads->AddComponent<SdkInterstitial>();
  ads->AddComponent<SdkBanner>()->bannerPosition = SdkBanner::BannerPosition::Bottom;
  ads->AddComponent<SdkMrecBanner>();
  ads->AddComponent<SdkRewarded>();
  ads->AddComponent<AppOpenAdManager>();
  ads->AddComponent<GDPRInitilizationForm>();
  // The native controllers carry no DontDestroy, as they hang under the AdsManager object and
  // share its lifetime.
  w.CreateObject("NativeAd", ads->transform())->AddComponent<NativeAdController>();
  w.CreateObject("NativeMrec", ads->transform())->AddComponent<NativeMrecController>();
  w.CreateObject("NativeInterstitial", ads->transform())->AddComponent<NativeInterstitialController>();
  auto* m = ads->AddComponent<AdsManager>();
  m->adsType = AdsManager::AdsType::LiveAds;
  m->APPOpenID = "tv-house/app-open";
  m->BannerID = "tv-house/banner";
  m->InterstitialID = "tv-house/interstitial";
  m->MrecBannerID = "tv-house/mrec";
  m->NativeBannerID = "tv-house/native-banner";
  m->NativeInterstitialID = "tv-house/native-interstitial";
  m->NativeMrecID = "tv-house/native-mrec";
  m->RewardedID = "tv-house/rewarded";
  m->adLoadingBG = loading;
  m->AdNotAvailable = notAvailable;
  Button* ok = ui.MakeButton("AdNotAvailableOkBtn", notAvailable, Place::At({0.5f, 0}, {0, 47}, {200, 67}), "OK");
  // Bound by name, so the string must match the method's spelling exactly; the compiler won't
  // notice a rename.
  ok->onClick.Bind(m, "_HideAdNotAvalilablePanel");
  notAvailable->SetActive(false);
}

void BuildAdBreak(World& w, GameObject* canvas) {
  UiBuilder ui(w);
  // The holder is a sibling of the panel, not its parent or child, so switching the panel off
  // leaves AdShowGameplay running.
  GameObject* holder = ui.MakeObject("AdShowGameplay", canvas);
  auto* brk = holder->AddComponent<AdShowGameplay>();
  GameObject* panel = ui.MakePanel("adisloadingPanel", canvas, Place::At({0.5f, 0.5f}, {0, 0}, {700, 300}));
  ui.MakeLabel("Title", panel, Place::At({0.5f, 1}, {0, -60}, {640, 70}), "Ad break in", 44);
  Image* fill = ui.MakeImage("fillImage", panel, Place::At({0.5f, 0}, {0, 50}, {600, 24}), {}, ui.style().fillColor);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  // The number and the bar are both children of this panel, so the three pointers stay valid
  // together.
  brk->adisloadingPanel = panel;
  brk->countdownText = ui.MakeLabel("countdownText", panel, Place::Centre({300, 110}), "5", 90);
  brk->fillImage = fill;
}

}  // namespace tv::content
