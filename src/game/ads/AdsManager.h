#pragma once
// The ad coordinator: the one entry point through which the game asks for ads. It starts the
// ads SDK, hands the ad unit ids to the eight format components, picks the full-screen format at
// each gate, keeps the gap between full-screen ads, shows the ad-loading overlay, and runs the
// caller's continuation once the ad sequence is over. Its policy fields start with the scene's
// values and are overwritten by the remote configuration.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class GameObject;
class SdkInterstitial;
class SdkBanner;
class SdkMrecBanner;
class SdkRewarded;
class AppOpenAdManager;
class NativeAdController;
class NativeMrecController;
class NativeInterstitialController;
class ANRHandler;
namespace ads {
class MobileAds;
enum class AppState;
}  // namespace ads

class AdsManager : public Component {
 public:
  enum class AdsType { TestAds = 0, LiveAds = 1 };
  enum class BannerPosition { Top = 0, Bottom = 1 };
  enum class MrecAdPosition { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

  inline static Ref<AdsManager> instance;
  bool ScreenChangeBool = false;  // set by the scene loader when a scene change starts
  std::shared_ptr<ANRHandler> handler;
  bool adsLoaded = false;
  bool isdelayOn = false;
  AdsType adsType = AdsType::LiveAds;
  Ref<SdkInterstitial> sdkInterstitial;
  Ref<SdkBanner> sdkBanner;
  Ref<NativeAdController> nativeAdController;
  Ref<NativeMrecController> nativeMrecController;
  Ref<NativeInterstitialController> nativeInterstitialController;
  Ref<SdkMrecBanner> sdkBannerMrec;
  Ref<SdkRewarded> sdkRewarded;
  Ref<AppOpenAdManager> SdkAPOpen;
  std::string APPOpenID, BannerID, InterstitialID, MrecBannerID, NativeBannerID, NativeInterstitialID, NativeMrecID,
      RewardedID;
  Ref<GameObject> adLoadingBG;
  Ref<GameObject> AdNotAvailable;
  int TimerInter = 30;                           // s between full-screen ads
  int interstitialADFrequnecyCappingValue = 10;  // s before an interstitial reloads after use
  int nativeRefreshTime = 30;                    // s: native banner reload after an impression
  int nativeOnFailedRefreshTime = 10, nativeMrecOnFailedRefreshTime = 10, nativeInterOnFailedRefreshTime = 10;
  bool WantTOShowNativeAds = true;
  bool WantTOShowMRECNativeAds = true;
  bool WantTOShowInterNativeAds = true;
  bool showAdaptiveBanner = false;
  bool WantTOShowInterNativeAdsMenu = true;
  bool WantTOShowInterNativeAdsGameplay = true;
  bool NativeInterFirstShowMainMenu = false;
  bool NativeInterFirstShowGamePlay = false;
  bool showMainMenuInterRemote = true;
  bool gameplayAdPending = false;
  BannerPosition positionPreference = BannerPosition::Bottom;
  MrecAdPosition positionMREC = MrecAdPosition::BottomRight;

  // Raised when a full-screen ad sequence started by a gate is over. Subscribing and
  // unsubscribing are safe from any thread.
  class AdFinishedEvent {
   public:
    int Subscribe(std::function<void()> fn);
    void Unsubscribe(int id);
    bool hasSubscribers() const;
    void Raise();

   private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::function<void()>>> handlers_;
    int nextId_ = 1;
  };
  AdFinishedEvent OnAdFinished;

  AdsManager() = default;
  AdsManager(const AdsManager& o);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void RegisterOperations() override;

  static void SetBool(const std::string& key, bool value, Engine& engine);
  static bool GetBool(const std::string& key, bool defaultValue, Engine& engine);
  bool canShowInterAd() const;

  void ExecuteAfterMainMenuAdOrImmediately(const std::function<void()>& onComplete);
  void ExecuteAfterGamePlayAdOrImmediately(const std::function<void()>& onComplete);
  void ExecuteAfterGamePlayAdNativeOrImmediately(const std::function<void()>& onComplete);
  bool _ShowIntestitialInMainMenu();
  bool _ShowIntestitialNativeInGamePlay();
  void _ShowIntestitialInGamePlay();
  void NotifyAdFinished();

  void _ShowRewardedAd(const std::function<void()>& reward, const std::function<void()>& videonotavaliable = {});
  void _ShowAppOpenAd();
  void DestroyAppOpenAd();
  void OnAppStateChanged(ads::AppState state);

  void _LoadBannerAd();
  void _ShowBannerAd();
  void _HideBannerAd();
  void _LoadNativeAd();
  void _ShowNativeBannerAd();
  void _HideNativeBannerAd();
  void _LoadMrecBannerAd();
  void _ShowMrecBanner();
  void _DestroyMrecBannerAd();

  void AdsNotAvaliables();
  void AdNotAvalilablePanel();
  void _HideAdNotAvalilablePanel();
  void _AdInspector();

  bool TryStartGameplayAd();
  void SetAdLoadingMessage(const std::string& text);
  // The native banner's place: x, y, width, height in screen pixels from the top-left, and
  // whether it sits at the top.
  struct NativeBannerGeometry {
    int x, y, width, height;
    bool showAtTop;
  };
  NativeBannerGeometry NativeGeometry() const;

  // How often each entry point was called this run (read by tests and the ad inspector).
  struct Calls {
    int appOpen = 0, mrecShown = 0, mrecDestroyed = 0, menuGate = 0, gameplayGate = 0, nativeGate = 0, rewarded = 0;
  };
  const Calls& calls() const { return calls_; }

 private:
  ads::MobileAds* Sdk() const;
  void timecalculate();
  bool IsAnyAdReady();
  bool NativeInterReady() const;
  bool _ShowInterstitialAd();
  bool _ShowNativeInterstitial();
  Task AdSequence(bool native);
  Task AppOpenSequence();
  void ShowPreparedInterstitial(bool native);
  void OnInitialized();
  // A one-shot handler on OnAdFinished that runs `then` once.
  int SubscribeOnce(std::function<void()> then);
  // Runs `then` once the ad sequence that `start` begins is over, or now when it begins none.
  void AfterAdOrNow(std::function<void()> then, bool (AdsManager::*start)());

  Calls calls_;
  int appStateSubscription_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tv
