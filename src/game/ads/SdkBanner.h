#pragma once
// The SDK banner along the top or bottom edge. It gives way to the native banner, and while it
// shows, the game UI area (`safeContent`) is shrunk by a 50-point strip so nothing is covered.
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
class RectTransform;
class Canvas;
namespace ads {
class BannerView;
}

class SdkBanner : public Component {
 public:
  enum class BannerPosition { Top = 0, Bottom = 1 };
  bool TestAds = false;
  std::string _bannerId;
  BannerPosition bannerPosition = BannerPosition::Bottom;
  Ref<RectTransform> safeContent;
  Ref<RectTransform> bannerBackground;
  Ref<Canvas> canvas;
  std::shared_ptr<ads::BannerView> _bannerView;
  bool bool_Loaded = false;

  void RegisterOperations() override;
  void OnDestroy() override;
  void LoadBanner();
  void LoadAd();
  void ShowAd();
  void HideAd();
  void DestroyAd();
  void RefreshLayout();
  void isRequestSendNeeded();
  void ReserveSpaceForBanner();
  void ApplyInset(float units);
  void RestoreSpace();

 private:
  void CreateBannerView();
  bool NativeLoaded() const;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
