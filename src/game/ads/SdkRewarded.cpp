/*
 * Keeps one rewarded ad loaded from start and runs the caller's action when the reward is earned.
 * RequestRewardedVideoAd replaces the held ad, and the SDK's callbacks queue their state changes
 * for the main thread. After an ad closes or fails to open, the ad timer restarts and the next ad
 * is requested. ShowRewardedVideo tells the caller at once when nothing can be shown.
 */
#include "game/ads/SdkRewarded.h"

#include "game/ads/AdsManager.h"
#include "game/ads/TimerAds.h"
#include "platform/ads/FullScreenAd.h"
#include "platform/core/Engine.h"

namespace tv {

void SdkRewarded::RegisterOperations() { Op("RequestRewardedVideoAd", &SdkRewarded::RequestRewardedVideoAd); }

void SdkRewarded::OnStart() { RequestRewardedVideoAd(); }

void SdkRewarded::OnDestroy() {
  // From here on the live test in the callbacks fails, so a load that finishes late is not stored.
  alive_.reset();
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
}

void SdkRewarded::RequestRewardedVideoAd() {
  ads::MobileAds* sdk = engine().Get<ads::MobileAds>();
  // Cleared before the SDK test, so the flag is also false when no SDK is present and nothing can
  // load.
  adisLoaded = false;
  if (!sdk) return;
  std::string unit = TestAds ? ads::MobileAds::SampleUnitId(ads::AdFormat::Rewarded) : rewardedId;
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  log().Info("Loading the rewarded ad.");
  std::weak_ptr<bool> alive = alive_;
  Ref<SdkRewarded> self = this;
  Log* logp = &log();
  auto live = [alive, self] { return !alive.expired() && self; };
  ads::RewardedAd::Load(*sdk, unit, ads::AdRequest{}, [sdk, live, self, logp](std::shared_ptr<ads::RewardedAd> ad, std::optional<ads::AdError> error) {
    // A failed load is logged with no timed retry; ShowRewardedVideo requests again when it finds
    // no ad to show.
    if (!ad || error) {
      std::string text = error ? error->ToString() : "";
      sdk->ExecuteInUpdate([live, self, text] {
        if (live()) self->log().Error("Rewarded ad failed to load an ad with error : " + text);
      });
      return;
    }
    sdk->ExecuteInUpdate([sdk, live, self, ad, logp] {
      if (!live()) return;
      self->log().Info("Rewarded ad loaded with response : " + ad->GetResponseInfo());
      // The ad is stored and its handlers attached within one main-thread task, and adisLoaded is
      // set last, so the flag never announces an ad without its handlers.
      self->rewardedAd = ad;
      // The paid, impression and click handlers only write to the log and change no state, so they
      // do not queue a task.
      ad->OnAdPaid = [logp](ads::AdValue v) { logp->Infof("Rewarded ad paid {} {}.", v.value, v.currencyCode); };
      ad->OnAdImpressionRecorded = [logp] { logp->Info("Rewarded ad recorded an impression."); };
      ad->OnAdClicked = [logp] { logp->Info("Rewarded ad was clicked."); };
      ad->OnAdFullScreenContentOpened = [sdk, live, self] {
        sdk->ExecuteInUpdate([live, self] { if (live()) self->log().Info("Rewarded ad full screen content opened."); });
      };
      ad->OnAdFullScreenContentClosed = [sdk, live, self] {
        sdk->ExecuteInUpdate([live, self] {
          if (!live()) return;
          self->log().Info("Rewarded ad full screen content closed.");
          self->AfterUse();
        });
      };
      ad->OnAdFullScreenContentFailed = [sdk, live, self](const ads::AdError& e) {
        std::string text = e.ToString();
        sdk->ExecuteInUpdate([live, self, text] {
          if (!live()) return;
          // Takes the same steps as AfterUse, with the error logged before the new request.
          if (AdsManager* m = AdsManager::instance.get()) m->isdelayOn = true;
          if (TimerAds* t = TimerAds::instance.get()) t->ReStartTime();
          self->log().Error("Rewarded ad failed to open full screen content with error : " + text);
          self->RequestRewardedVideoAd();
        });
      };
      self->adisLoaded = true;
    });
  });
}

// Turns on the coordinator's delay and restarts the timer before requesting the next ad; either
// object may be absent and is then skipped.
void SdkRewarded::AfterUse() {
  if (AdsManager* m = AdsManager::instance.get()) m->isdelayOn = true;
  if (TimerAds* t = TimerAds::instance.get()) t->ReStartTime();
  RequestRewardedVideoAd();
}

void SdkRewarded::ShowRewardedVideo(const std::function<void()>& rewardCallBack, const std::function<void()>& videoNotAvailableCallBack) {
  ads::MobileAds* sdk = engine().Get<ads::MobileAds>();
  // CanShowAd is asked of the ad itself, so the decision does not rest on adisLoaded.
  if (sdk && rewardedAd && rewardedAd->CanShowAd()) {
    rewardedAd->Show([sdk, rewardCallBack](ads::Reward) {
      // Whatever the SDK's reward says, the caller's action is the reward.
      if (rewardCallBack) sdk->ExecuteInUpdate(rewardCallBack);
    });
    return;
  }
  // Runs directly, before this call returns, and the new request then prepares an ad for the next
  // attempt.
  if (videoNotAvailableCallBack) videoNotAvailableCallBack();
  RequestRewardedVideoAd();
}

}  // namespace tv
