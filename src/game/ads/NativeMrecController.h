#pragma once
// The native medium rectangle, drawn by the native ad bridge's rectangle plug-in in a corner.
// Its reports arrive as messages to the object "NativeMrecAdManager".
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace interop {
class AndroidJavaObject;
}

class NativeMrecController : public Component {
 public:
  inline static Ref<NativeMrecController> instance;
  std::shared_ptr<interop::AndroidJavaObject> pluginInstance;
  std::string native_id_mrec;
  bool TestAds = false;
  bool _boolNativeadMRECLoaded = false;
  bool isShowingAd = false;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void RegisterOperations() override;

  void PreloadNativeMRECAd();
  // `position` is an AdsManager::MrecAdPosition value; any other places the rectangle at (0, 0).
  void ShowAdInstantly(int position);
  void ToggleAdVisibility(bool show);
  void HideMrecAd();

  // The rectangle's place for a corner: x, y, width, height in screen pixels from the top-left.
  struct Placement {
    int x, y, w, h;
  };
  static Placement PlacementFor(int position, float dpi, int screenWidth, int screenHeight);

  void OnMrecAdLoaded(const std::string& message);
  void OnMrecAdFailed(const std::string& message);
  void OnMrecAdHide(const std::string& message);
  void OnMrecAdImpression(const std::string& message);
};

}  // namespace tv
