#pragma once
// What the script driver needs of the ads SDK, registered by the app (engine.Provide) so the
// driver does not depend on the ads layer: fill and latency per format, and finishing the ad on
// screen as watched or closed.
#include <string_view>

namespace tv {

class AdScriptHook {
 public:
  virtual ~AdScriptHook() = default;
  // False when the format name is not one of the SDK's.
  virtual bool SetFill(std::string_view format, bool on) = 0;
  virtual bool SetLatency(std::string_view format, double seconds) = 0;
  // The full-screen ad on screen ends now: watched to its end, or closed unwatched. Nothing when
  // no ad is up.
  virtual void WatchShownAd() = 0;
  virtual void CloseShownAd() = 0;
};

}  // namespace tv
