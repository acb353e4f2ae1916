#pragma once
// STAND-IN for the ad coordinator until the ads layer is built: the gates and calls the rest of
// the game uses, with the same names, so the ads work replaces the bodies and not the callers.
// Here the gates run their continuation at once and rewarded requests report the video as not
// available. Each call is logged and counted so tests can see it.
#include <functional>

#include "platform/core/Component.h"

namespace tv {

class AdsManager : public Component {
 public:
  bool ScreenChangeBool = false;  // set by the scene loader when a scene change starts
  int TimerInter = 0;
  int interstitialADFrequnecyCappingValue = 0;
  int nativeRefreshTime = 0;
  int nativeOnFailedRefreshTime = 0;
  int nativeMrecOnFailedRefreshTime = 0;
  int nativeInterOnFailedRefreshTime = 0;
  bool WantTOShowNativeAds = false;
  bool WantTOShowMRECNativeAds = false;
  bool WantTOShowInterNativeAds = false;
  bool showAdaptiveBanner = false;
  bool WantTOShowInterNativeAdsMenu = false;
  bool WantTOShowInterNativeAdsGameplay = false;
  bool NativeInterFirstShowMainMenu = false;
  bool NativeInterFirstShowGamePlay = false;

  inline static Ref<AdsManager> instance;
  void OnCreate() override { SetInstance(instance); }
  void RegisterOperations() override;

  void _ShowAppOpenAd();
  void _ShowMrecBanner();
  void _DestroyMrecBannerAd();
  void ExecuteAfterMainMenuAdOrImmediately(const std::function<void()>& onComplete);
  void ExecuteAfterGamePlayAdOrImmediately(const std::function<void()>& onComplete);
  void ExecuteAfterGamePlayAdNativeOrImmediately(const std::function<void()>& onComplete);
  void _ShowRewardedAd(const std::function<void()>& reward, const std::function<void()>& videonotavaliable = {});

  // How often each call was made this run.
  struct Calls {
    int appOpen = 0, mrecShown = 0, mrecDestroyed = 0, menuGate = 0, gameplayGate = 0, nativeGate = 0, rewarded = 0;
  };
  const Calls& calls() const { return calls_; }

 private:
  Calls calls_;
};

}  // namespace tv
