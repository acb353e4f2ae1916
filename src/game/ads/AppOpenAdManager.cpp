/*
 * Keeps one app-open ad loaded and shows it on request. LoadAd drops the old ad and starts an SDK
 * load, whose result is handed to the update queue before it touches this component. A closed or
 * failed ad restarts the shared ad timer and loads its successor, so the cycle sustains itself
 * once LoadAd has first run.
 */
#include "game/ads/AppOpenAdManager.h"

#include "game/ads/AdsManager.h"
#include "game/ads/TimerAds.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/core/Engine.h"

namespace tv {

void AppOpenAdManager::RegisterOperations() {
  Op("LoadAd", &AppOpenAdManager::LoadAd);
  Op("ShowAppOpenAd", &AppOpenAdManager::ShowAppOpenAd);
}

void AppOpenAdManager::OnDestroy() {
  // Dropping the token first makes queued callbacks find it expired and return without touching
  // the component.
  alive_.reset();
  if (ad) ad->Destroy();
  ad.reset();
}

void AppOpenAdManager::LoadAd() {
  ads::MobileAds* sdk = engine().Get<ads::MobileAds>();
  if (!sdk) return;
  std::string unit = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::AppOpen) : APP_OpenUnitID;
  if (ad) {
    ad->Destroy();
    ad.reset();
  }
  // The callbacks hold only a weak token, so a pending load does not keep the component marked as
  // alive.
  std::weak_ptr<bool> alive = alive_;
  Ref<AppOpenAdManager> self = this;
  Log* logp = &log();
  auto live = [alive, self] { return !alive.expired() && self; };
  ads::AppOpenAd::Load(*sdk, unit, ads::AdRequest{}, [sdk, live, self, logp](std::shared_ptr<ads::AppOpenAd> loaded, std::optional<ads::AdError> error) {
    if (!loaded || error) {
      std::string text = error ? error->ToString() : "";
      sdk->ExecuteInUpdate([live, self, text] {
        if (!live()) return;
        // A failed load is tried again after 90 seconds, through the operation name registered
        // above.
        self->Invoke("LoadAd", 90);
        self->log().Errorf("Failed to load the ad. (reason: {})", text);
      });
      return;
    }
    sdk->ExecuteInUpdate([sdk, live, self, loaded, logp] {
      if (!live()) return;
      self->ad = loaded;
      loaded->OnAdPaid = [logp](ads::AdValue v) { logp->Infof("App open ad paid {} {}.", v.value, v.currencyCode); };
      loaded->OnAdImpressionRecorded = [logp] { logp->Info("App open ad recorded an impression."); };
      loaded->OnAdClicked = [logp] { logp->Info("App open ad was clicked."); };
      loaded->OnAdFullScreenContentOpened = [sdk, live, self] {
        sdk->ExecuteInUpdate([live, self] {
          if (!live()) return;
          self->log().Info("App open ad full screen content opened.");
          self->isShowingAd = true;
        });
      };
      loaded->OnAdFullScreenContentClosed = [sdk, live, self] {
        sdk->ExecuteInUpdate([live, self] {
          if (!live()) return;
          if (AdsManager* m = AdsManager::instance.get()) m->isdelayOn = true;
          if (TimerAds* t = TimerAds::instance.get()) t->ReStartTime();
          self->log().Info("App open ad full screen content closed.");
          self->LoadAd();
          self->isShowingAd = false;
        });
      };
      loaded->OnAdFullScreenContentFailed = [sdk, live, self](const ads::AdError& e) {
        // The error is only borrowed for this call, so its text is copied before the deferred step
        // runs.
        std::string text = e.ToString();
        sdk->ExecuteInUpdate([live, self, text] {
          if (!live()) return;
          if (AdsManager* m = AdsManager::instance.get()) m->isdelayOn = true;
          if (TimerAds* t = TimerAds::instance.get()) t->ReStartTime();
          self->log().Error("App open ad failed to open full screen content with error : " + text);
          self->LoadAd();
          self->isShowingAd = false;
        });
      };
      // Set on load, not on display, because the coordinator reads this flag as readiness.
      self->isShowingAd = true;
    });
  });
}

// With no showable ad this only starts a load; the ad is not shown when that load completes.
void AppOpenAdManager::ShowAppOpenAd() {
  if (ad && ad->CanShowAd()) ad->Show();
  else LoadAd();
}

}  // namespace tv
