/*
 * Keeps one SDK interstitial in stock and replaces it after use. RequestInterstitial drops the old
 * ad and loads another, and its callbacks pass their results to the main thread, where
 * OnLoadFailed or OnClosed schedules the next request. bool_interstitialId marks an ad that is
 * loaded and not yet shown. OnClosed also tells the coordinator that the ad is over and restarts
 * the ad timer.
 */
#include "game/ads/SdkInterstitial.h"

#include <algorithm>

#include "game/ads/AdsManager.h"
#include "game/ads/TimerAds.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/core/Engine.h"

namespace tv {

void SdkInterstitial::RegisterOperations() {
  Op("RequestInterstitial", &SdkInterstitial::RequestInterstitial);
  Op("ShowInterstitial", &SdkInterstitial::ShowInterstitial);
}

void SdkInterstitial::OnDestroy() {
  // Must go first: the weak copies in the load and ad callbacks expire, so tasks that run after
  // this do nothing.
  alive_.reset();
  if (interstitial) interstitial->Destroy();
  interstitial.reset();
}

bool SdkInterstitial::IsReady() const { return interstitial && bool_interstitialId && interstitial->CanShowAd(); }

void SdkInterstitial::RequestInterstitial() {
  ads::MobileAds* sdk = engine().Get<ads::MobileAds>();
  if (!sdk) return;
  std::string unit = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::Interstitial) : interstitialId;
  if (interstitial) {
    // The flag falls before the old ad is destroyed, so IsReady cannot report an ad that is being
    // replaced.
    bool_interstitialId = false;
    interstitial->Destroy();
    interstitial.reset();
  }
  std::weak_ptr<bool> alive = alive_;
  Ref<SdkInterstitial> self = this;
  ads::InterstitialAd::Load(*sdk, unit, ads::AdRequest{}, [sdk, alive, self](std::shared_ptr<ads::InterstitialAd> ad, std::optional<ads::AdError> error) {
    // The SDK's thread: every change of state goes to the main thread.
    auto live = [alive, self] { return !alive.expired() && self; };
    if (!ad || error) {
      sdk->ExecuteInUpdate([live, self] { if (live()) self->OnLoadFailed(); });
      return;
    }
    sdk->ExecuteInUpdate([live, self, ad] {
      if (!live()) return;
      // A successful load ends the run of failures, so the next failure waits 2 seconds again.
      self->retryAttempt = 0;
      self->bool_interstitialId = true;
      self->interstitial = ad;
    });
    ad->OnAdFullScreenContentClosed = [sdk, live, self] {
      sdk->ExecuteInUpdate([live, self] { if (live()) self->OnClosed(true); });
    };
    ad->OnAdFullScreenContentFailed = [sdk, live, self](const ads::AdError&) {
      sdk->ExecuteInUpdate([live, self] { if (live()) self->OnClosed(false); });
    };
    // A guard in case the stored ad was dropped before it was ever marked loaded.
    sdk->ExecuteInUpdate([live, self] {
      if (!live()) return;
      if (!self->bool_interstitialId && !self->IsInvoking("RequestInterstitial")) self->Invoke("RequestInterstitial", 10);
    });
  });
}

void SdkInterstitial::OnLoadFailed() {
  log().Error("Failed To Load: interstitial");
  bool_interstitialId = false;
  // A request already waiting covers this failure, so neither the count nor the delay grows.
  if (IsInvoking("RequestInterstitial")) return;
  ++retryAttempt;
  // The count is raised first, so the first failure gives 1 << 1 = 2 seconds and the third 8. The
  // cap at 6 holds the delay at 64 and keeps the shift small however long the failures go on.
  Invoke("RequestInterstitial", float(1 << std::min(6, retryAttempt)));
}

// Shared end for an ad that closed (true) and one that could not be shown (false); the argument
// affects only the log lines. Without a coordinator the capping delay is 0, so the next request is
// due at once.
void SdkInterstitial::OnClosed(bool logged) {
  AdsManager* ads = AdsManager::instance.get();
  int capping = ads ? ads->interstitialADFrequnecyCappingValue : 0;
  if (logged) log().Infof("interstitialADFrequnecyCappingValue1_{}", capping);
  if (ads) {
    ads->NotifyAdFinished();
    ads->isdelayOn = true;
  }
  if (TimerAds* timer = TimerAds::instance.get()) timer->ReStartTime();
  if (IsInvoking("RequestInterstitial")) return;
  if (logged) log().Infof("interstitialADFrequnecyCappingValue_{}", capping);
  Invoke("RequestInterstitial", float(capping));
}

void SdkInterstitial::ShowInterstitial() {
  if (interstitial && interstitial->CanShowAd()) {
    // Cleared before Show so that the ad stops counting as ready; it stays off until another load
    // succeeds.
    bool_interstitialId = false;
    interstitial->Show();
  } else {
    RequestInterstitial();
  }
}

}  // namespace tv
