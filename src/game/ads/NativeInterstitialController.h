#pragma once
// The native interstitial, drawn full screen by the native ad bridge's interstitial plug-in.
// Its reports arrive as messages to the object "NativeInterstitialAdManager".
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace tv {
namespace interop {
class AndroidJavaObject;
}

class NativeInterstitialController : public Component {
 public:
  inline static Ref<NativeInterstitialController> instance;
  std::shared_ptr<interop::AndroidJavaObject> pluginInstance;
  std::string native_id_interstitial;
  bool TestAds = false;
  bool _boolNativeInterstitialLoaded = false;
  bool isShowingAd = false;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void RegisterOperations() override;

  void PreloadNativeInterstitialAd();
  bool TryShowAdInstantly();
  void ShowAdInstantly();
  void HideAd();

  void OnInterstitialNativeLoaded(const std::string& message);
  void OnInterstitialNativeFailed(const std::string& message);
  void OnInterstitialNativeShow(const std::string& message);
  void OnInterstitialNativeClosed(const std::string& message);
  void OnInterstitialNativeHide(const std::string& message);
  void OnInterstitialNativeImpression(const std::string& message);
};

}  // namespace tv
