#pragma once
// The SDK's settings (assets/ads/sdk.json): per format whether it fills, how long a load takes and
// the failure text; the adapters it reports; how long a full-screen ad runs; the house creatives;
// the consent geography. A missing or damaged file switches ads off with one warning.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace tv {
class Log;
}

namespace tv::ads {

struct FormatSettings {
  bool fill = true;
  double latency = 1.0;           // seconds from request to answer
  std::string error = "No fill.";  // the failure's text when it does not fill
};

struct Creative {
  std::string title;  // headline, e.g. the car's name
  std::string line;   // one line under it
  std::string art;    // picture asset name; empty: a plain colour card
};

struct AdSettings {
  bool enabled = true;
  double initLatency = 0.5;
  std::vector<std::pair<std::string, bool>> adapters{{"HouseAds", true}};
  std::array<FormatSettings, kFormatCount> formats{};
  double interstitialLength = 3, appOpenLength = 3, rewardedLength = 5;
  std::vector<Creative> creatives{{"Torqueville", "Drive it your way", ""}};
  std::vector<Creative> banners{{"Torqueville", "New cars in the garage", ""}};
  std::vector<Creative> rectangles{{"Torqueville", "New cars in the garage", ""}};
  std::string consentGeography = "other";  // "EEA": consent is required until answered
  std::string deviceHashedId;               // this device, as a consent test list names it

  FormatSettings& format(AdFormat f) { return formats[int(f)]; }
  const FormatSettings& format(AdFormat f) const { return formats[int(f)]; }

  // The file's settings; a missing or damaged file gives enabled = false and one warning.
  static AdSettings Load(const std::filesystem::path& file, Log& log);
};

}  // namespace tv::ads
