#pragma once
// The native banner strip, drawn by the native ad bridge's banner plug-in. Its reports arrive as
// messages to the object "NativeAdManager".
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace interop {
class AndroidJavaObject;
}

class NativeAdController : public Component {
 public:
  std::shared_ptr<interop::AndroidJavaObject> pluginInstance;
  inline static Ref<NativeAdController> instance;
  std::string native_id;
  bool TestAds = false;
  bool _boolNativeadLoaded = false;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void RegisterOperations() override;

  void RequestAndShowNativeAd(int x, int y, int width, int height, bool showAtTop);
  void ToggleAdVisibility(bool show);
  void HideNativeAd();
  void requestInvoke();

  void OnNativeAdLoaded(const std::string& message);
  void OnNativeAdFailed(const std::string& errorMessage);
  void OnNativeAdImpression(const std::string& message);
  void OnResponseFromiOS(const std::string& response);
};

}  // namespace tv
