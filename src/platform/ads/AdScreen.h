#pragma once
// Where the SDK puts its ads on screen. The SDK calls it on the main thread only.
#include <functional>

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdTypes.h"

namespace tv::ads {

class AdScreen {
 public:
  virtual ~AdScreen() = default;
  // A full-screen creative over everything; `closePressed` when the player presses its close button.
  virtual void ShowFullScreen(AdFormat format, const Creative& creative, bool rewarded,
                              std::function<void()> closePressed) = 0;
  // Seconds left until a rewarded ad counts as watched (0: watched, the close button grants).
  virtual void UpdateFullScreen(double secondsLeft) = 0;
  virtual void HideFullScreen() = 0;
  // A banner, rectangle or native placement: placed at `rect` (screen pixels), shown or hidden.
  virtual void PlaceBanner(int id, AdFormat format, PixelRect rect, const Creative& creative, bool visible) = 0;
  virtual void RemoveBanner(int id) = 0;
  // The consent form; `answered(agreed)` when the player picks.
  virtual void ShowConsentForm(std::function<void(bool agreed)> answered) = 0;
  virtual void HideConsentForm() = 0;
  // Screen metrics for placements in points.
  virtual float Dpi() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
};

}  // namespace tv::ads
