#pragma once
// The SDK medium rectangle (300 x 250) in a screen corner: loads hidden, shown only while the
// coordinator wants it (`canShowMrecBanner`).
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace ads {
class BannerView;
}

class SdkMrecBanner : public Component {
 public:
  bool TestAds = false;
  std::string _MrecBannerId;
  bool bool_Loaded = false;
  bool canShowMrecBanner = false;
  std::shared_ptr<ads::BannerView> _MrecBannerView;

  void RegisterOperations() override;
  void OnDestroy() override;
  void LoadMrecBanner();
  void LoadMrecAd();
  void ShowMrecBannerAd();
  void HideMrecBannerAd();
  void DestroyAd();
  void isRequestSendNeeded();

 private:
  void CreateMrecBannerView();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
