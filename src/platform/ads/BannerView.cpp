/*
 * Keeps one placement on the ad screen in step with the view's flags. Show, Hide and a successful
 * load each set a flag and call Place, which sends the whole placement again under the same id.
 * Load answers hold only a weak reference to `alive_`, and Destroy drops that token, after which
 * LoadAd and Place do nothing.
 */
#include "platform/ads/BannerView.h"

namespace tv::ads {

BannerView::BannerView(MobileAds& sdk, std::string unitId, AdSize size, AdPosition position)
    : sdk_(sdk), unitId_(std::move(unitId)), size_(size), position_(position), id_(sdk.NewPlacementId()),
      alive_(std::make_shared<BannerView*>(this)) {}

BannerView::~BannerView() { Destroy(); }

PixelRect BannerView::Rect() const {
  AdScreen* screen = sdk_.screen();
  float dpi = screen ? screen->Dpi() : 160;
  // One point is one pixel at 160 dpi. At 320 dpi k is 2, so a 320 x 50 banner takes 640 x 100
  // pixels; on a 1280 x 720 screen at Bottom it lands at x 320, y 620.
  float k = (dpi > 0 ? dpi : 160) / 160.0f;
  int sw = screen ? screen->ScreenWidth() : 1280, sh = screen ? screen->ScreenHeight() : 720;
  PixelRect r;
  r.w = size_.fullWidth ? sw : int(size_.width * k);
  r.h = int(size_.height * k);
  bool top = position_ == AdPosition::Top || position_ == AdPosition::TopLeft || position_ == AdPosition::TopRight;
  bool left = position_ == AdPosition::TopLeft || position_ == AdPosition::BottomLeft;
  bool right = position_ == AdPosition::TopRight || position_ == AdPosition::BottomRight;
  r.x = left ? 0 : right ? sw - r.w : (sw - r.w) / 2;
  r.y = position_ == AdPosition::Center ? (sh - r.h) / 2 : top ? 0 : sh - r.h;
  return r;
}

void BannerView::Place() {
  if (destroyed_ || !sdk_.screen()) return;
  // Height tells the kinds apart: an adaptive banner is capped at 90 points, a medium rectangle is
  // 250.
  bool rectangle = size_.height >= 250;
  if (!creativeChosen_) {
    creative_ = rectangle ? sdk_.NextRectangle() : sdk_.NextBanner();
    creativeChosen_ = true;
  }
  // Placed even before the load, but hidden until an ad is loaded and the caller wants it shown.
  sdk_.screen()->PlaceBanner(id_, rectangle ? AdFormat::Mrec : AdFormat::Banner, Rect(), creative_, visible_ && loaded_);
}

void BannerView::LoadAd(const AdRequest&) {
  if (destroyed_) return;
  std::weak_ptr<BannerView*> alive = alive_;
  AdFormat format = size_.height >= 250 ? AdFormat::Mrec : AdFormat::Banner;
  sdk_.AnswerLoad(
      format, unitId_,
      [this, alive] {
        if (alive.expired()) return;
        // The view's own state changes on the main thread, before the game hears of the load.
        sdk_.ExecuteInUpdate([this, alive] {
          if (alive.expired()) return;
          loaded_ = true;
          Place();
        });
        if (OnBannerAdLoaded) sdk_.RaiseEvent(OnBannerAdLoaded);
      },
      [this, alive](const AdError& e) {
        if (alive.expired()) return;
        if (OnBannerAdLoadFailed) sdk_.RaiseEvent([fn = OnBannerAdLoadFailed, e] { fn(e); });
      });
}

void BannerView::Show() {
  visible_ = true;
  Place();
}

void BannerView::Hide() {
  visible_ = false;
  Place();
}

void BannerView::Destroy() {
  // The destructor calls this too, so a second call must not remove the placement again.
  if (destroyed_) return;
  destroyed_ = true;
  alive_.reset();
  if (sdk_.screen()) sdk_.screen()->RemoveBanner(id_);
}

}  // namespace tv::ads
