#pragma once
// Plain types of the ads SDK: formats, errors, paid values, sizes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tv::ads {

// Every format the SDK or the native bridge can serve; the names are the settings file's keys.
enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, Mrec, Native, NativeInterstitial, NativeMrec };
inline constexpr int kFormatCount = 8;
const char* FormatName(AdFormat f);
std::optional<AdFormat> ParseFormat(std::string_view name);

struct AdError {
  std::string message;
  const std::string& ToString() const { return message; }
};

// What an impression earned, in micro-units of the currency.
struct AdValue {
  int64_t value = 0;
  std::string currencyCode;
};

// An empty request: house ads use no targeting or extras.
struct AdRequest {};

// Banner sizes in density-independent points.
struct AdSize {
  int width = 320, height = 50;
  bool fullWidth = false;  // anchored adaptive: the screen's width, height from the width
  static AdSize Banner() { return {320, 50, false}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize AnchoredAdaptive(int screenWidthDp) {
    int h = screenWidthDp / 8;
    return {screenWidthDp, h < 50 ? 50 : (h > 90 ? 90 : h), true};
  }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AppState { Background = 0, Foreground = 1 };

// A rectangle in screen pixels, origin top-left.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace tv::ads
