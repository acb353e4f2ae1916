/*
 * Loads an SDK medium rectangle out of sight and shows it on request. LoadMrecAd creates the view
 * when there is none, and the load callbacks update bool_Loaded on the main thread. Showing takes
 * both that flag and canShowMrecBanner, so loading alone puts nothing on screen. A failed load is
 * tried again after 15 seconds.
 */
#include "game/ads/SdkMrecBanner.h"

#include "game/ads/AdsManager.h"
#include "platform/ads/BannerView.h"
#include "platform/core/Engine.h"

namespace tv {

void SdkMrecBanner::RegisterOperations() {
  Op("LoadMrecAd", &SdkMrecBanner::LoadMrecAd);
  Op("LoadMrecBanner", &SdkMrecBanner::LoadMrecBanner);
  Op("ShowMrecBannerAd", &SdkMrecBanner::ShowMrecBannerAd);
  Op("HideMrecBannerAd", &SdkMrecBanner::HideMrecBannerAd);
  Op("DestroyAd", &SdkMrecBanner::DestroyAd);
  Op("isRequestSendNeeded", &SdkMrecBanner::isRequestSendNeeded);
}

void SdkMrecBanner::OnDestroy() {
  // The callbacks hold this token weakly, so once it is gone their queued tasks stop at the live
  // test.
  alive_.reset();
  if (_MrecBannerView) _MrecBannerView->Destroy();
  _MrecBannerView.reset();
}

// The load waits 8 seconds, running LoadMrecAd by its operation name.
void SdkMrecBanner::LoadMrecBanner() { Invoke("LoadMrecAd", 8); }

void SdkMrecBanner::CreateMrecBannerView() {
  log().Info("Creating Banner Mrec view.");
  if (_MrecBannerView) DestroyAd();
  ads::MobileAds* sdk = engine().Get<ads::MobileAds>();
  if (!sdk) return;
  // Bottom left is the corner used when there is no coordinator or its position is not one of the
  // four cases. The corner is read only here, so a later change of positionMREC does not move an
  // existing view.
  ads::AdPosition corner = ads::AdPosition::BottomLeft;
  if (AdsManager* m = AdsManager::instance.get()) {
    switch (m->positionMREC) {
      case AdsManager::MrecAdPosition::TopLeft: corner = ads::AdPosition::TopLeft; break;
      case AdsManager::MrecAdPosition::TopRight: corner = ads::AdPosition::TopRight; break;
      case AdsManager::MrecAdPosition::BottomLeft: corner = ads::AdPosition::BottomLeft; break;
      case AdsManager::MrecAdPosition::BottomRight: corner = ads::AdPosition::BottomRight; break;
      default: corner = ads::AdPosition::BottomLeft; break;
    }
  }
  std::string unit = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::Mrec) : _MrecBannerId;
  _MrecBannerView = std::make_shared<ads::BannerView>(*sdk, unit, ads::AdSize::MediumRectangle(), corner);
  std::weak_ptr<bool> alive = alive_;
  Ref<SdkMrecBanner> self = this;
  // The live test joins the token with the reference, and each queued task runs it first because
  // the component may be destroyed between the SDK's event and the task.
  auto live = [alive, self] { return !alive.expired() && self; };
  _MrecBannerView->OnBannerAdLoaded = [sdk, live, self] {
    sdk->ExecuteInUpdate([live, self] {
      if (!live() || !self->_MrecBannerView) return;
      self->log().Info("Banner Mrec view loaded an ad with response : " + self->_MrecBannerView->GetResponseInfo());
      // Only the flag changes here; the view stays hidden until ShowMrecBannerAd is called.
      self->bool_Loaded = true;
    });
  };
  _MrecBannerView->OnBannerAdLoadFailed = [sdk, live, self](const ads::AdError& e) {
    // Copied to a string because the task outlives the error passed by reference.
    std::string text = e.ToString();
    sdk->ExecuteInUpdate([live, self, text] {
      if (!live()) return;
      self->bool_Loaded = false;
      if (self->_MrecBannerView) self->_MrecBannerView->Hide();
      self->log().Error("Banner Mrec view failed to load an ad with error : " + text);
      // A retry already waiting is left as it is, so several failures in a row lead to one pending
      // load.
      if (!self->IsInvoking("LoadMrecAd")) self->Invoke("LoadMrecAd", 15);
    });
  };
  log().Info("Banner Mrec view created.");
}

void SdkMrecBanner::LoadMrecAd() {
  if (!_MrecBannerView) CreateMrecBannerView();
  if (!_MrecBannerView) return;
  log().Info("Loading banner ad _Banner Mrec view .");
  _MrecBannerView->LoadAd(ads::AdRequest{});
  // Hiding right after the request keeps the view off screen while the ad loads, and also takes
  // down one that was showing.
  _MrecBannerView->Hide();
}

void SdkMrecBanner::ShowMrecBannerAd() {
  // Without permission the call does the opposite and makes sure the view is hidden. With
  // permission but no loaded ad it does nothing, and the caller must ask again after the load.
  if (!canShowMrecBanner) {
    HideMrecBannerAd();
    return;
  }
  if (_MrecBannerView && bool_Loaded) {
    log().Info("Showing Banner Mrec view .");
    _MrecBannerView->Show();
  }
}

void SdkMrecBanner::HideMrecBannerAd() {
  // Hiding withdraws the permission too, so a later ShowMrecBannerAd has no effect until
  // canShowMrecBanner is set to true again.
  canShowMrecBanner = false;
  if (_MrecBannerView) {
    log().Info("Hiding Banner Mrec view .");
    _MrecBannerView->Hide();
  }
}

void SdkMrecBanner::DestroyAd() {
  if (_MrecBannerView) {
    log().Info("Destroying Banner Mrec view.");
    _MrecBannerView->Destroy();
    _MrecBannerView.reset();
  }
}

void SdkMrecBanner::isRequestSendNeeded() {
  // Asks for a load in 15 seconds, unless an ad is loaded or a request is already waiting.
  if (!bool_Loaded && !IsInvoking("LoadMrecAd")) Invoke("LoadMrecAd", 15);
}

}  // namespace tv
