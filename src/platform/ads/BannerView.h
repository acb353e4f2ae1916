#pragma once
// A banner view of the SDK: standard (320 x 50), anchored adaptive (full width) or medium
// rectangle (300 x 250), at a screen edge or corner. It loads hidden or shown as the caller
// leaves it; load answers are raised on the SDK's event thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/MobileAds.h"

namespace tv::ads {

class BannerView {
 public:
  BannerView(MobileAds& sdk, std::string unitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  bool visible() const { return visible_; }
  bool loaded() const { return loaded_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  std::string GetResponseInfo() const { return "House banner for " + unitId_; }
  // Where it sits on the screen, in pixels from the top-left.
  PixelRect Rect() const;

 private:
  void Place();
  MobileAds& sdk_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  int id_;
  bool visible_ = true;
  bool loaded_ = false;
  bool destroyed_ = false;
  Creative creative_;  // picked at the first placement
  bool creativeChosen_ = false;
  // Load answers raised after the view is gone are dropped.
  std::shared_ptr<BannerView*> alive_;
};

}  // namespace tv::ads
