#pragma once
// The SDK rewarded video: loads one at start and after each use; a show runs the caller's reward
// on the main thread only when the video was watched to its end.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace ads {
class RewardedAd;
}

class SdkRewarded : public Component {
 public:
  std::shared_ptr<ads::RewardedAd> rewardedAd;
  bool adisLoaded = false;
  std::string rewardedId;
  bool TestAds = false;

  void RegisterOperations() override;
  void OnStart() override;
  void OnDestroy() override;
  void RequestRewardedVideoAd();
  void ShowRewardedVideo(const std::function<void()>& rewardCallBack, const std::function<void()>& videoNotAvailableCallBack);

 private:
  void AfterUse();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
