/*
 * Maps ad formats to their settings names and back through one table; a name not in it gives
 * nullopt.
 */
#include "platform/ads/AdTypes.h"

namespace tv::ads {

namespace {
// Indexed by AdFormat's value, so both must keep the same order.
constexpr const char* kNames[kFormatCount] = {"interstitial", "rewarded",  "appopen",             "banner",
                                              "mrec",         "native",    "native-interstitial", "native-mrec"};
}

const char* FormatName(AdFormat f) { return kNames[int(f)]; }

std::optional<AdFormat> ParseFormat(std::string_view name) {
  for (int i = 0; i < kFormatCount; ++i)
    if (name == kNames[i]) return AdFormat(i);
  return std::nullopt;
}

}  // namespace tv::ads
