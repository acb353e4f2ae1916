#pragma once
// The ad screen in the game's window: house creatives drawn as UI objects on a canvas of their
// own above every other, kept through scene changes. A full-screen ad is "HouseAdFullScreen"
// (art, headline, a countdown for a rewarded ad, "HouseAdCloseBtn"); banners, rectangles and
// native placements are "HouseAdBanner_<id>"; the consent form is "ConsentForm" with
// "ConsentAgreeBtn" and "ConsentDeclineBtn". Headless runs build the same objects (not drawn).
#include <map>

#include "platform/ads/AdScreen.h"
#include "platform/core/Ref.h"

namespace tv {
class World;
class Screen;
class GameObject;
class Text;
}  // namespace tv

namespace tv::ads {

class HouseAdScreen final : public AdScreen {
 public:
  HouseAdScreen(World& world, const Screen& screen) : world_(world), screen_(screen) {}

  void ShowFullScreen(AdFormat format, const Creative& creative, bool rewarded, std::function<void()> closePressed) override;
  void UpdateFullScreen(double secondsLeft) override;
  void HideFullScreen() override;
  void PlaceBanner(int id, AdFormat format, PixelRect rect, const Creative& creative, bool visible) override;
  void RemoveBanner(int id) override;
  void ShowConsentForm(std::function<void(bool agreed)> answered) override;
  void HideConsentForm() override;
  float Dpi() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;

 private:
  GameObject* Root();
  float UnitsPerPixel() const;

  World& world_;
  const Screen& screen_;
  Ref<GameObject> root_;
  Ref<GameObject> fullScreen_;
  Ref<GameObject> card_;
  Ref<Text> countdown_;
  Ref<GameObject> consent_;
  std::map<int, Ref<GameObject>> banners_;
};

}  // namespace tv::ads
