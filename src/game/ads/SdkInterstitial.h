#pragma once
// The SDK interstitial: keeps one loaded ad, retries failed loads with a growing delay
// (2, 4, ... 64 s), reloads a used ad after the coordinator's capping delay, and ends the
// coordinator's ad sequence when the ad closes or cannot be shown.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace ads {
class InterstitialAd;
class MobileAds;
}  // namespace ads

class SdkInterstitial : public Component {
 public:
  std::string interstitialId;
  bool bool_interstitialId = false;
  std::shared_ptr<ads::InterstitialAd> interstitial;
  bool TestAds = false;
  int retryAttempt = 0;

  void RegisterOperations() override;
  void OnDestroy() override;
  void RequestInterstitial();
  void ShowInterstitial();
  // Loaded, not yet shown, and showable.
  bool IsReady() const;

 private:
  void OnLoadFailed();
  void OnClosed(bool logged);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
