/*
 * Runs the SDK banner from creation to teardown and keeps the UI area clear of it. LoadAd creates
 * the view on first use, the load callbacks hop to the main thread, and a successful load calls
 * ShowAd, which reserves the strip. A loaded native banner takes priority: ShowAd then hides the
 * view instead. Failures and teardown give the strip back through RestoreSpace.
 */
#include "game/ads/SdkBanner.h"

#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdController.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace tv {

void SdkBanner::RegisterOperations() {
  Field("bannerPosition", &SdkBanner::bannerPosition);
  Field("safeContent", &SdkBanner::safeContent);
  Field("bannerBackground", &SdkBanner::bannerBackground);
  Field("canvas", &SdkBanner::canvas);
  Op("LoadAd", &SdkBanner::LoadAd);
  Op("LoadBanner", &SdkBanner::LoadBanner);
  Op("ShowAd", &SdkBanner::ShowAd);
  Op("HideAd", &SdkBanner::HideAd);
  Op("DestroyAd", &SdkBanner::DestroyAd);
  Op("RefreshLayout", &SdkBanner::RefreshLayout);
  Op("isRequestSendNeeded", &SdkBanner::isRequestSendNeeded);
  Op("ReserveSpaceForBanner", &SdkBanner::ReserveSpaceForBanner);
  Op("RestoreSpace", &SdkBanner::RestoreSpace);
}

void SdkBanner::OnDestroy() {
  // Dropping the token expires the weak copies held by the view's callbacks, so tasks still queued
  // for the main thread return without touching this component.
  alive_.reset();
  if (_bannerView) _bannerView->Destroy();
  _bannerView.reset();
}

bool SdkBanner::NativeLoaded() const {
  NativeAdController* n = NativeAdController::instance.get();
  return n && n->_boolNativeadLoaded;
}

void SdkBanner::LoadBanner() { Invoke("LoadAd", 2); }

void SdkBanner::CreateBannerView() {
  log().Info("Creating banner view.");
  // DestroyAd also clears bool_Loaded and the reserved strip, so a new view starts from a clean
  // state.
  if (_bannerView) DestroyAd();
  ads::MobileAds* sdk = engine().Get<ads::MobileAds>();
  if (!sdk) return;
  std::string unit = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::Banner) : _bannerId;
  ads::AdSize size = ads::AdSize::Banner();
  AdsManager* m = AdsManager::instance.get();
  if (m && m->showAdaptiveBanner) {
    const Screen* screen = engine().Get<Screen>();
    float dpi = screen && screen->Dpi() > 0 ? screen->Dpi() : 160;
    // Converts the screen width from pixels to points: 1080 pixels at 480 dpi give 1080 * 160 /
    // 480 = 360. With no Screen the width is 320.
    int widthDp = screen ? int(screen->ScreenSize().x * 160 / dpi) : 320;
    size = ads::AdSize::AnchoredAdaptive(widthDp);
  }
  _bannerView = std::make_shared<ads::BannerView>(*sdk, unit, size,
                                                  bannerPosition == BannerPosition::Top ? ads::AdPosition::Top : ads::AdPosition::Bottom);
  std::weak_ptr<bool> alive = alive_;
  Ref<SdkBanner> self = this;
  auto live = [alive, self] { return !alive.expired() && self; };
  _bannerView->OnBannerAdLoaded = [sdk, live, self] {
    sdk->ExecuteInUpdate([live, self] {
      // The view is tested as well as the component, since DestroyAd may have run between the
      // SDK's event and this task.
      if (!live() || !self->_bannerView) return;
      self->log().Info("Banner view loaded an ad with response : " + self->_bannerView->GetResponseInfo());
      self->bool_Loaded = true;
      self->ShowAd();
    });
  };
  _bannerView->OnBannerAdLoadFailed = [sdk, live, self](const ads::AdError& e) {
    // The text is taken now because the error is only a reference, while the task runs later.
    std::string text = e.ToString();
    sdk->ExecuteInUpdate([live, self, text] {
      if (!live()) return;
      self->bool_Loaded = false;
      if (self->_bannerView) self->_bannerView->Hide();
      self->RestoreSpace();
      self->log().Error("Banner view failed to load an ad with error : " + text);
      // While a native banner is loaded, a failed banner is not retried.
      if (!self->IsInvoking("LoadAd") && !self->NativeLoaded()) self->Invoke("LoadAd", 30);
    });
  };
  log().Info("Banner view created.");
}

void SdkBanner::LoadAd() {
  if (!_bannerView) CreateBannerView();
  if (!_bannerView) return;
  log().Info("Loading banner ad _bannerView.");
  // Hidden until the load reports back; the success callback brings it up through ShowAd.
  _bannerView->Hide();
  _bannerView->LoadAd(ads::AdRequest{});
}

void SdkBanner::ShowAd() {
  bool native = NativeLoaded();
  log().Infof("_boolNativeadLoaded > {}", native ? "True" : "False");
  if (!_bannerView) return;
  // bool_Loaded is set by the load callback, so a call before that only keeps the view hidden and
  // reserves nothing.
  if (!bool_Loaded || native) {
    _bannerView->Hide();
    return;
  }
  log().Info("Showing banner view .");
  _bannerView->Show();
  ReserveSpaceForBanner();
}

void SdkBanner::HideAd() {
  if (_bannerView && NativeLoaded()) {
    log().Info("Hiding banner view .");
    _bannerView->Hide();
  }
  RestoreSpace();
}

void SdkBanner::DestroyAd() {
  if (_bannerView) {
    log().Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
  }
  bool_Loaded = false;
  RestoreSpace();
}

void SdkBanner::RefreshLayout() {
  // Needed because LoadAd reuses an existing view, whose size and edge were fixed when it was
  // made.
  DestroyAd();
  LoadAd();
}

void SdkBanner::isRequestSendNeeded() {
  // The IsInvoking test keeps repeated calls from stacking up loads or pushing back one already
  // due.
  if (!bool_Loaded && !IsInvoking("LoadAd")) Invoke("LoadAd", 15);
}

void SdkBanner::ReserveSpaceForBanner() {
  if (!safeContent || !canvas) {
    log().Warning("SdkBanner: assign safeContent + canvas to enable overlap protection.");
    return;
  }
  const Screen* screen = engine().Get<Screen>();
  float dpi = screen ? screen->Dpi() : 0;
  if (dpi == 0) dpi = 160;
  float scale = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;
  // Always 50 points, whatever banner size was loaded.
  float pixelHeight = dpi / 160 * 50;
  // Pixels become canvas units through the scale factor. At 320 dpi the strip is 320 / 160 * 50 =
  // 100 pixels, which is 50 units on a canvas scaled by 2. An unknown dpi counts as 160 and a
  // scale of 0 or less as 1.
  float units = pixelHeight / scale;
  log().Infof("[Banner] forced 50dp -> pixelHeight={}  units={}", pixelHeight, units);
  ApplyInset(units);
}

// Sets the background's height and moves the one edge of the safe area that faces the banner,
// keeping its x offset. The inset is absolute, not added, so repeated calls with the same value
// change nothing.
void SdkBanner::ApplyInset(float u) {
  if (RectTransform* bg = bannerBackground.get()) {
    bg->SetHeight(u);
    if (bannerPosition == BannerPosition::Top) bg->anchoredPosition.y = 0;
  }
  if (RectTransform* safe = safeContent.get()) {
    if (bannerPosition == BannerPosition::Bottom) {
      glm::vec2 m = safe->offsetMin();
      safe->SetOffsetMin({m.x, u});
    } else {
      glm::vec2 m = safe->offsetMax();
      // The top edge moves inward with a negative offset, the bottom edge with a positive one.
      safe->SetOffsetMax({m.x, -u});
    }
  }
}

void SdkBanner::RestoreSpace() {
  // The edge goes back to an inset of 0, not to whatever value it had before the banner.
  if (safeContent) ApplyInset(0);
}

}  // namespace tv
