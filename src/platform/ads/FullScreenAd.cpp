/*
 * Carries a full-screen ad from load to close. Each Load builds its ad up front and shares one
 * template, which hands over the ad or an error when the SDK answers. Every Show goes through
 * ShowWith, which asks the SDK to present the ad and schedules the events that follow. Those
 * closures hold a shared pointer, so the ad lives until its events are raised even if the game
 * lets go of it.
 */
#include "platform/ads/FullScreenAd.h"

namespace tv::ads {

void FullScreenAd::ShowWith(std::function<void()> earned) {
  // Needs an ad already owned by a shared_ptr, as the Load functions make it.
  auto self = shared_from_this();
  auto fail = [self](std::string why) {
    self->sdk_.Schedule(0, [self, why] { self->Raise(self->OnAdFullScreenContentFailed, AdError{why}); });
  };
  if (!CanShowAd()) {
    // Destroyed is tested first, so an ad both shown and destroyed reports the former.
    fail(destroyed_ ? "The ad was destroyed." : "The ad has already been shown.");
    return;
  }
  MobileAds::FullScreenShow show;
  show.format = format_;
  const AdSettings& s = sdk_.settings();
  show.rewarded = format_ == AdFormat::Rewarded;
  show.length = show.rewarded ? s.rewardedLength : format_ == AdFormat::AppOpen ? s.appOpenLength : s.interstitialLength;
  show.finished = [self, earned](bool watched) {
    // Raised on the event thread at the next tick: the reward first, then the close.
    self->sdk_.Schedule(0, [self, earned, watched] {
      if (watched && earned) earned();
      self->Raise(self->OnAdFullScreenContentClosed);
    });
  };
  if (!sdk_.PresentFullScreen(std::move(show))) {
    fail("Another full-screen ad is on screen.");
    return;
  }
  // Set only once the SDK has accepted the show, so an ad turned away because another is on screen
  // can be tried again.
  shown_ = true;
  sdk_.Schedule(0, [self] {
    self->Raise(self->OnAdFullScreenContentOpened);
    if (self->OnAdImpressionRecorded) self->OnAdImpressionRecorded();
    // House ads earn nothing.
    if (self->OnAdPaid) self->OnAdPaid(AdValue{0, "USD"});
  });
}

namespace {

template <class Ad>
void LoadAd(MobileAds& sdk, AdFormat format, const std::string& unitId, typename Ad::LoadCallback done,
            std::shared_ptr<Ad> ad) {
  // On failure the caller gets null and the ad built in advance goes away with the callbacks.
  sdk.AnswerLoad(
      format, unitId, [done, ad] { if (done) done(ad, std::nullopt); },
      [done](const AdError& e) { if (done) done(nullptr, e); });
}

}  // namespace

void InterstitialAd::Load(MobileAds& sdk, const std::string& unitId, const AdRequest&, LoadCallback done) {
  LoadAd<InterstitialAd>(sdk, AdFormat::Interstitial, unitId, std::move(done),
                         std::shared_ptr<InterstitialAd>(new InterstitialAd(sdk, AdFormat::Interstitial, unitId)));
}

void RewardedAd::Load(MobileAds& sdk, const std::string& unitId, const AdRequest&, LoadCallback done) {
  LoadAd<RewardedAd>(sdk, AdFormat::Rewarded, unitId, std::move(done),
                     std::shared_ptr<RewardedAd>(new RewardedAd(sdk, AdFormat::Rewarded, unitId)));
}

void AppOpenAd::Load(MobileAds& sdk, const std::string& unitId, const AdRequest&, LoadCallback done) {
  LoadAd<AppOpenAd>(sdk, AdFormat::AppOpen, unitId, std::move(done),
                    std::shared_ptr<AppOpenAd>(new AppOpenAd(sdk, AdFormat::AppOpen, unitId)));
}

void RewardedAd::Show(std::function<void(Reward)> userEarnedReward) {
  // The wrapper is never empty, so the player's handler is tested inside it. The reward is the
  // default one, 1 "coins".
  ShowWith([userEarnedReward] { if (userEarnedReward) userEarnedReward(Reward{}); });
}

}  // namespace tv::ads
