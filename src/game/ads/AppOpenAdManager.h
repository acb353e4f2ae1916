#pragma once
// The SDK app-open ad. `isShowingAd` is true from the moment an ad has loaded until it closes or
// fails to show: the coordinator reads it as "an app-open ad is ready".
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace ads {
class AppOpenAd;
}

class AppOpenAdManager : public Component {
 public:
  inline static Ref<AppOpenAdManager> instance;
  std::string APP_OpenUnitID;
  std::shared_ptr<ads::AppOpenAd> ad;
  bool isShowingAd = false;
  bool TestAds = false;

  void RegisterOperations() override;
  void OnStart() override { SetInstance(instance); }
  void OnDestroy() override;
  void LoadAd();
  void ShowAppOpenAd();

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
