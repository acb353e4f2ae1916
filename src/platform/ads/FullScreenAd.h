#pragma once
// The SDK's full-screen ads: interstitial, rewarded and app-open. Load answers and ad events are
// raised on the SDK's event thread (see MobileAds). An ad is shown at most once.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/MobileAds.h"

namespace tv::ads {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;

  std::function<void(AdValue)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;

  bool CanShowAd() const { return !shown_ && !destroyed_; }
  void Destroy() { destroyed_ = true; }
  const std::string& unitId() const { return unitId_; }
  std::string GetResponseInfo() const { return "House ad for " + unitId_; }
  AdFormat format() const { return format_; }

 protected:
  FullScreenAd(MobileAds& sdk, AdFormat format, std::string unitId) : sdk_(sdk), format_(format), unitId_(std::move(unitId)) {}
  // Puts it on screen; `earned` runs (as an event) when a rewarded ad was watched to its end.
  void ShowWith(std::function<void()> earned);
  template <class F, class... A>
  void Raise(const std::function<F>& handler, A... args) {
    if (handler) sdk_.RaiseEvent([handler, args...] { handler(args...); });
  }

  MobileAds& sdk_;
  AdFormat format_;
  std::string unitId_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  static void Load(MobileAds& sdk, const std::string& unitId, const AdRequest& request, LoadCallback done);
  void Show() { ShowWith({}); }

 private:
  using FullScreenAd::FullScreenAd;
};

struct Reward {
  std::string Type = "coins";
  double Amount = 1;
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;
  static void Load(MobileAds& sdk, const std::string& unitId, const AdRequest& request, LoadCallback done);
  // `userEarnedReward` is raised (event thread) only when the ad was watched to its end.
  void Show(std::function<void(Reward)> userEarnedReward);

 private:
  using FullScreenAd::FullScreenAd;
};

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
  static void Load(MobileAds& sdk, const std::string& unitId, const AdRequest& request, LoadCallback done);
  void Show() { ShowWith({}); }

 private:
  using FullScreenAd::FullScreenAd;
};

}  // namespace tv::ads
