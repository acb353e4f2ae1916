#pragma once
// STAND-IN until the native ad bridge lands: only what the city's offer wait reads (whether a
// native interstitial is on screen). The ads layer's own header replaces this file whole.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv {

class NativeInterstitialController : public Component {
 public:
  inline static Ref<NativeInterstitialController> instance;
  bool isShowingAd = false;

  void OnEnable() override { SetInstance(instance); }
  void RegisterOperations() override { Field("isShowingAd", &NativeInterstitialController::isShowingAd); }
};

}  // namespace tv
