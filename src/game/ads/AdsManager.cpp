/*
 * Coordinates the game's ads: it passes unit ids or the test flag to the ad components, starts the
 * SDK and decides when a full-screen ad may interrupt play. OnCreate finds the components, OnStart
 * initialises the SDK, and OnInitialized sets adsLoaded on the main thread and begins loading. A
 * gate subscribes the caller's continuation to OnAdFinished and then tries to start an ad. If one
 * starts, the continuation waits for NotifyAdFinished; if not, it runs at once. The isdelayOn flag
 * holds interstitials back until enough time has passed.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "game/ads/AppOpenAdManager.h"
#include "game/ads/NativeAdController.h"
#include "game/ads/NativeInterstitialController.h"
#include "game/ads/NativeMrecController.h"
#include "game/ads/SdkBanner.h"
#include "game/ads/SdkInterstitial.h"
#include "game/ads/SdkMrecBanner.h"
#include "game/ads/SdkRewarded.h"
#include "game/ads/TimerAds.h"
#include "game/services/ANRHandler.h"
#include "platform/ads/MobileAds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/store/Store.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace tv {

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// For "  ab " the two searches stop at positions 2 and 4, giving "ab". In a blank string they
// cross, b < e fails and the result is empty. The unsigned char parameter matters because isspace
// is undefined for negative values.
std::string Trimmed(const std::string& s) {
  auto b = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
  auto e = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
  return b < e ? std::string(b, e) : std::string();
}

}  // namespace

// --- OnAdFinished ---

int AdsManager::AdFinishedEvent::Subscribe(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  // The entry is stored under the id that is returned, and the counter then moves on, so removing
  // a handler never frees its id for another.
  handlers_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

// An id that is no longer there removes nothing, so a handler that has already removed itself may
// be unsubscribed again.
void AdsManager::AdFinishedEvent::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
}

bool AdsManager::AdFinishedEvent::hasSubscribers() const {
  std::lock_guard lock(mutex_);
  return !handlers_.empty();
}

// Handlers are called on a copy, outside the lock, because they unsubscribe themselves and may
// subscribe new ones; doing that under the lock would block or upset the loop. A handler removed
// after the copy was made is still called in this round.
void AdsManager::AdFinishedEvent::Raise() {
  std::vector<std::pair<int, std::function<void()>>> copy;
  {
    std::lock_guard lock(mutex_);
    copy = handlers_;
  }
  for (auto& [id, fn] : copy) fn();
}

// Copies the settings and scene references. Run-time state such as found components,
// subscriptions, the pending flag and the alive token is left out, so a copy starts its own and
// looks up its components in OnCreate. A new setting must be added here as well as in
// RegisterOperations.
AdsManager::AdsManager(const AdsManager& o)
    : Component(o), ScreenChangeBool(o.ScreenChangeBool), adsType(o.adsType), APPOpenID(o.APPOpenID), BannerID(o.BannerID),
      InterstitialID(o.InterstitialID), MrecBannerID(o.MrecBannerID), NativeBannerID(o.NativeBannerID),
      NativeInterstitialID(o.NativeInterstitialID), NativeMrecID(o.NativeMrecID), RewardedID(o.RewardedID),
      adLoadingBG(o.adLoadingBG), AdNotAvailable(o.AdNotAvailable), TimerInter(o.TimerInter),
      interstitialADFrequnecyCappingValue(o.interstitialADFrequnecyCappingValue), nativeRefreshTime(o.nativeRefreshTime),
      nativeOnFailedRefreshTime(o.nativeOnFailedRefreshTime), nativeMrecOnFailedRefreshTime(o.nativeMrecOnFailedRefreshTime),
      nativeInterOnFailedRefreshTime(o.nativeInterOnFailedRefreshTime), WantTOShowNativeAds(o.WantTOShowNativeAds),
      WantTOShowMRECNativeAds(o.WantTOShowMRECNativeAds), WantTOShowInterNativeAds(o.WantTOShowInterNativeAds),
      showAdaptiveBanner(o.showAdaptiveBanner), WantTOShowInterNativeAdsMenu(o.WantTOShowInterNativeAdsMenu),
      WantTOShowInterNativeAdsGameplay(o.WantTOShowInterNativeAdsGameplay),
      NativeInterFirstShowMainMenu(o.NativeInterFirstShowMainMenu), NativeInterFirstShowGamePlay(o.NativeInterFirstShowGamePlay),
      showMainMenuInterRemote(o.showMainMenuInterRemote), positionPreference(o.positionPreference),
      positionMREC(o.positionMREC) {}

// The strings are the names by which data and callers reach these members, so their spelling must
// stay as it is even where it is odd.
void AdsManager::RegisterOperations() {
  Field("adsType", &AdsManager::adsType);
  Field("APPOpenID", &AdsManager::APPOpenID);
  Field("BannerID", &AdsManager::BannerID);
  Field("InterstitialID", &AdsManager::InterstitialID);
  Field("MrecBannerID", &AdsManager::MrecBannerID);
  Field("NativeBannerID", &AdsManager::NativeBannerID);
  Field("NativeInterstitialID", &AdsManager::NativeInterstitialID);
  Field("NativeMrecID", &AdsManager::NativeMrecID);
  Field("RewardedID", &AdsManager::RewardedID);
  Field("adLoadingBG", &AdsManager::adLoadingBG);
  Field("AdNotAvailable", &AdsManager::AdNotAvailable);
  Field("TimerInter", &AdsManager::TimerInter);
  Field("interstitialADFrequnecyCappingValue", &AdsManager::interstitialADFrequnecyCappingValue);
  Field("nativeRefreshTime", &AdsManager::nativeRefreshTime);
  Field("nativeOnFailedRefreshTime", &AdsManager::nativeOnFailedRefreshTime);
  Field("nativeMrecOnFailedRefreshTime", &AdsManager::nativeMrecOnFailedRefreshTime);
  Field("nativeInterOnFailedRefreshTime", &AdsManager::nativeInterOnFailedRefreshTime);
  Field("WantTOShowNativeAds", &AdsManager::WantTOShowNativeAds);
  Field("WantTOShowMRECNativeAds", &AdsManager::WantTOShowMRECNativeAds);
  Field("WantTOShowInterNativeAds", &AdsManager::WantTOShowInterNativeAds);
  Field("showAdaptiveBanner", &AdsManager::showAdaptiveBanner);
  Field("WantTOShowInterNativeAdsMenu", &AdsManager::WantTOShowInterNativeAdsMenu);
  Field("WantTOShowInterNativeAdsGameplay", &AdsManager::WantTOShowInterNativeAdsGameplay);
  Field("NativeInterFirstShowMainMenu", &AdsManager::NativeInterFirstShowMainMenu);
  Field("NativeInterFirstShowGamePlay", &AdsManager::NativeInterFirstShowGamePlay);
  Field("showMainMenuInterRemote", &AdsManager::showMainMenuInterRemote);
  Field("positionPreference", &AdsManager::positionPreference);
  Field("positionMREC", &AdsManager::positionMREC);
  Op("_ShowAppOpenAd", &AdsManager::_ShowAppOpenAd);
  Op("_ShowMrecBanner", &AdsManager::_ShowMrecBanner);
  Op("_DestroyMrecBannerAd", &AdsManager::_DestroyMrecBannerAd);
  Op("_LoadBannerAd", &AdsManager::_LoadBannerAd);
  Op("_ShowBannerAd", &AdsManager::_ShowBannerAd);
  Op("_HideBannerAd", &AdsManager::_HideBannerAd);
  Op("_LoadNativeAd", &AdsManager::_LoadNativeAd);
  Op("_ShowNativeBannerAd", &AdsManager::_ShowNativeBannerAd);
  Op("_HideNativeBannerAd", &AdsManager::_HideNativeBannerAd);
  Op("_LoadMrecBannerAd", &AdsManager::_LoadMrecBannerAd);
  Op("_ShowIntestitialInMainMenu", &AdsManager::_ShowIntestitialInMainMenu);
  Op("_ShowIntestitialNativeInGamePlay", &AdsManager::_ShowIntestitialNativeInGamePlay);
  Op("_ShowIntestitialInGamePlay", &AdsManager::_ShowIntestitialInGamePlay);
  Op("NotifyAdFinished", &AdsManager::NotifyAdFinished);
  Op("DestroyAppOpenAd", &AdsManager::DestroyAppOpenAd);
  Op("AdsNotAvaliables", &AdsManager::AdsNotAvaliables);
  Op("AdNotAvalilablePanel", &AdsManager::AdNotAvalilablePanel);
  Op("_HideAdNotAvalilablePanel", &AdsManager::_HideAdNotAvalilablePanel);
  Op("_AdInspector", &AdsManager::_AdInspector);
  Op("TryStartGameplayAd", &AdsManager::TryStartGameplayAd);
}

// Looked up on each use and null when the engine has no ads SDK, so callers test it.
ads::MobileAds* AdsManager::Sdk() const { return engine().Get<ads::MobileAds>(); }

// --- Creation and start ---

void AdsManager::OnCreate() {
  SetInstance(instance);
  handler = std::make_shared<ANRHandler>(*this);
  sdkInterstitial = GetComponent<SdkInterstitial>();
  sdkBanner = GetComponent<SdkBanner>();
  sdkBannerMrec = GetComponent<SdkMrecBanner>();
  sdkRewarded = GetComponent<SdkRewarded>();
  SdkAPOpen = GetComponent<AppOpenAdManager>();
  nativeAdController = GetComponentInChildren<NativeAdController>(true);
  nativeMrecController = GetComponentInChildren<NativeMrecController>(true);
  nativeInterstitialController = GetComponentInChildren<NativeInterstitialController>(true);
  // Ids and test flags must be in place before OnInitialized starts the first loads. Live mode
  // copies the trimmed ids; otherwise only TestAds is set and the ids held here are not passed on.
  if (adsType == AdsType::LiveAds) {
    if (sdkInterstitial) sdkInterstitial->interstitialId = Trimmed(InterstitialID);
    if (sdkBanner) sdkBanner->_bannerId = Trimmed(BannerID);
    if (SdkAPOpen) SdkAPOpen->APP_OpenUnitID = Trimmed(APPOpenID);
    if (sdkBannerMrec) sdkBannerMrec->_MrecBannerId = Trimmed(MrecBannerID);
    if (sdkRewarded) sdkRewarded->rewardedId = Trimmed(RewardedID);
    if (nativeAdController) nativeAdController->native_id = Trimmed(NativeBannerID);
    if (nativeMrecController) nativeMrecController->native_id_mrec = Trimmed(NativeMrecID);
    if (nativeInterstitialController) nativeInterstitialController->native_id_interstitial = Trimmed(NativeInterstitialID);
  } else {
    if (sdkInterstitial) sdkInterstitial->TestAds = true;
    if (sdkBanner) sdkBanner->TestAds = true;
    if (SdkAPOpen) SdkAPOpen->TestAds = true;
    if (sdkBannerMrec) sdkBannerMrec->TestAds = true;
    if (sdkRewarded) sdkRewarded->TestAds = true;
    if (nativeAdController) nativeAdController->TestAds = true;
    if (nativeMrecController) nativeMrecController->TestAds = true;
    if (nativeInterstitialController) nativeInterstitialController->TestAds = true;
  }
  engine().screenNeverSleeps = true;
  engine().targetFrameRate = 60;
}

void AdsManager::OnStart() {
  ads::MobileAds* sdk = Sdk();
  if (sdk) {
    // Ad events may now arrive on another thread, so the callbacks below pass through
    // ExecuteInUpdate before they touch this component.
    sdk->SetRaiseAdEventsOnMainThread(false);
    try {
      // The callback can run after this component is gone. It therefore captures the log pointer
      // and a weak token instead of this, and tests both token and reference before calling back.
      Log* logp = &log();
      std::weak_ptr<bool> alive = alive_;
      Ref<AdsManager> self = this;
      sdk->Initialize([sdk, logp, alive, self](const ads::InitializationStatus& status) {
        int i = 1;
        for (auto& [name, adapter] : status.getAdapterStatusMap()) {
          logp->Infof("ClassName: {} {} > {}", i, name, i);
          if (adapter.InitializationState == ads::AdapterStatus::State::NotReady)
            logp->Infof("Adapter: {} not ready.", name);
          else
            logp->Infof("Adapter: {} is initialized.", name);
          ++i;
        }
        sdk->ExecuteInUpdate([alive, self] {
          if (alive.expired() || !self) return;
          self->OnInitialized();
        });
      });
    } catch (const std::exception& e) {
      // Swallowed (the settings already warned): ads stay off for this run and every gate runs
      // its continuation at once.
      log().Infof("AdsManager: the mobile ads SDK did not start ({})", e.what());
    }
  } else {
    log().Info("AdsManager: there is no mobile ads SDK; ads are off");
  }
  if (handler) handler->AnalyseANRThreads();
}

void AdsManager::OnInitialized() {
  // Must come first: _LoadMrecBannerAd below returns at once while this is false.
  adsLoaded = true;
  if (ads::MobileAds* sdk = Sdk()) {
    Ref<AdsManager> self = this;
    std::weak_ptr<bool> alive = alive_;
    // The notifier raises on the SDK's thread: the change is handled on the main thread.
    appStateSubscription_ = sdk->appStateNotifier().Subscribe([sdk, self, alive](ads::AppState s) {
      sdk->ExecuteInUpdate([self, alive, s] {
        if (!alive.expired() && self) self->OnAppStateChanged(s);
      });
    });
  }
  if (SdkAPOpen) SdkAPOpen->LoadAd();
  _LoadMrecBannerAd();
  if (nativeInterstitialController) nativeInterstitialController->PreloadNativeInterstitialAd();
  if (nativeMrecController) nativeMrecController->PreloadNativeMRECAd();
  if (sdkInterstitial) sdkInterstitial->RequestInterstitial();
}

void AdsManager::OnDestroy() {
  DestroyAppOpenAd();
  // Work still queued for the main thread holds weak copies of this token; once it expires, that
  // work returns without touching the component.
  alive_.reset();
}

// --- Policy helpers ---

void AdsManager::SetBool(const std::string& key, bool value, Engine& engine) {
  Store& store = ProgressStore(engine);
  store.SetInt(key, value ? 1 : 0);
  store.Save();
}

// A missing key gives defaultValue, while a stored value wins even when it is 0. Only 1 reads as
// true, so a stored 2 is false.
bool AdsManager::GetBool(const std::string& key, bool defaultValue, Engine& engine) {
  Store& store = ProgressStore(engine);
  if (!store.HasKey(key)) return defaultValue;
  return store.GetInt(key, 0) == 1;
}

bool AdsManager::canShowInterAd() const { return sdkInterstitial && sdkInterstitial->IsReady(); }

// Can only end the delay, never start it. With TimerInter at 30, an elapsed 29 seconds leaves
// isdelayOn alone and 30 clears it. Without a TimerAds instance the flag stays as it is.
void AdsManager::timecalculate() {
  TimerAds* timer = TimerAds::instance.get();
  if (!timer) return;
  timer->CalCulateTime();
  if (timer->ElapsedWholeSeconds() >= TimerInter) isdelayOn = false;
}

bool AdsManager::NativeInterReady() const {
  return nativeInterstitialController && nativeInterstitialController->_boolNativeInterstitialLoaded &&
         !nativeInterstitialController->isShowingAd;
}

// Refreshes the delay flag before reading it, which is why this test is not const. It does not
// look at adsLoaded; the start methods do, and their refusal still runs the continuation.
bool AdsManager::IsAnyAdReady() {
  if (!showMainMenuInterRemote) return false;
  timecalculate();
  if (isdelayOn) return false;
  return canShowInterAd() || NativeInterReady();
}

// --- Gates ---

int AdsManager::SubscribeOnce(std::function<void()> then) {
  // The handler needs its own id to unsubscribe, but that exists only once Subscribe has returned,
  // so both share it through a pointer.
  auto id = std::make_shared<int>(0);
  auto done = std::make_shared<bool>(false);
  AdFinishedEvent* event = &OnAdFinished;
  *id = OnAdFinished.Subscribe([event, id, done, then = std::move(then)] {
    // Raise works on copies, so an overlapping or nested Raise can still hold this handler after
    // its removal; the shared flag stops a second run.
    if (*done) return;
    *done = true;
    event->Unsubscribe(*id);
    if (then) then();
  });
  return *id;
}

// Subscribes before starting, so that an ad finishing at once is not missed. When start returns
// false the subscription is removed before the continuation runs, and so it runs once either way.
void AdsManager::AfterAdOrNow(std::function<void()> then, bool (AdsManager::*start)()) {
  int id = SubscribeOnce(then);
  if (!(this->*start)()) {
    // Nothing started: the handler runs now instead (and is removed).
    OnAdFinished.Unsubscribe(id);
    if (then) then();
  }
}

void AdsManager::ExecuteAfterMainMenuAdOrImmediately(const std::function<void()>& onComplete) {
  ++calls_.menuGate;
  if (!IsAnyAdReady()) {
    if (onComplete) onComplete();
    return;
  }
  AfterAdOrNow(onComplete, &AdsManager::_ShowIntestitialInMainMenu);
}

void AdsManager::ExecuteAfterGamePlayAdOrImmediately(const std::function<void()>& onComplete) {
  ++calls_.gameplayGate;
  if (gameplayAdPending) return;  // one ad at a time: a second request while one is up is dropped
  // Set before the attempt because a refused start runs the handler, which clears it, inside the
  // call below. A dropped request does not get its onComplete called.
  gameplayAdPending = true;
  Ref<AdsManager> self = this;
  AfterAdOrNow(
      [self, onComplete] {
        // The flag is cleared before onComplete so that onComplete may ask for another ad. If the
        // manager is gone, the continuation still runs.
        if (AdsManager* m = self.get()) m->gameplayAdPending = false;
        if (onComplete) onComplete();
      },
      &AdsManager::TryStartGameplayAd);
}

void AdsManager::ExecuteAfterGamePlayAdNativeOrImmediately(const std::function<void()>& onComplete) {
  ++calls_.nativeGate;
  if (!IsAnyAdReady()) {
    if (onComplete) onComplete();
    return;
  }
  AfterAdOrNow(onComplete, &AdsManager::_ShowIntestitialNativeInGamePlay);
}

// NativeInterFirstShowMainMenu only sets the order. With both kinds ready, false picks the SDK
// interstitial and true the native one; with one kind ready, that one is used in either case.
// False means nothing was started.
bool AdsManager::_ShowIntestitialInMainMenu() {
  log().Infof("NativeInterFirstShowMainMenu> {}", TrueFalse(NativeInterFirstShowMainMenu));
  bool n = nativeInterstitialController && nativeInterstitialController->_boolNativeInterstitialLoaded &&
           WantTOShowInterNativeAdsMenu;
  if (!NativeInterFirstShowMainMenu) {
    if (canShowInterAd()) return _ShowInterstitialAd();
    if (n) return _ShowNativeInterstitial();
    return false;
  }
  if (n) return _ShowNativeInterstitial();
  if (canShowInterAd()) return _ShowInterstitialAd();
  return false;
}

bool AdsManager::_ShowIntestitialNativeInGamePlay() {
  bool loaded = nativeInterstitialController && nativeInterstitialController->_boolNativeInterstitialLoaded;
  log().Infof("{}>>>>{}", TrueFalse(loaded), TrueFalse(WantTOShowInterNativeAdsGameplay));
  if (loaded && WantTOShowInterNativeAdsGameplay) return _ShowNativeInterstitial();
  if (canShowInterAd()) return _ShowInterstitialAd();
  return false;
}

void AdsManager::_ShowIntestitialInGamePlay() { TryStartGameplayAd(); }

// True means that a sequence has begun, not that an ad is on screen; the outcome is reported later
// through NotifyAdFinished.
bool AdsManager::_ShowInterstitialAd() {
  timecalculate();
  if (isdelayOn || !adsLoaded) return false;
  StartCoroutine(AdSequence(false));
  return true;
}

bool AdsManager::_ShowNativeInterstitial() {
  timecalculate();
  if (isdelayOn || !adsLoaded) return false;
  StartCoroutine(AdSequence(true));
  return true;
}

// Checks here everything the sequence relies on, since this gate does not call IsAnyAdReady first.
// With both kinds ready and NativeInterFirstShowGamePlay false, the native condition fails and the
// SDK interstitial is chosen; if that one is not ready, !s lets the native one through.
bool AdsManager::TryStartGameplayAd() {
  if (!adsLoaded || !isActiveAndEnabled() || !adLoadingBG || !showMainMenuInterRemote || !TimerAds::instance) return false;
  timecalculate();
  if (isdelayOn) return false;
  bool s = canShowInterAd();
  if (WantTOShowInterNativeAdsGameplay && NativeInterReady() && (NativeInterFirstShowGamePlay || !s)) {
    StartCoroutine(AdSequence(true));
    return true;
  }
  if (s) {
    StartCoroutine(AdSequence(false));
    return true;
  }
  return false;
}

void AdsManager::SetAdLoadingMessage(const std::string& text) {
  GameObject* bg = adLoadingBG.get();
  if (!bg) return;
  if (Text* t = bg->GetComponentInChildren<Text>(true)) t->text = text;
}

// Shows the loading notice for one real second, so a slowed or paused game clock does not stretch
// the wait, and then tries the chosen kind.
Task AdsManager::AdSequence(bool native) {
  if (GameObject* bg = adLoadingBG.get()) bg->SetActive(true);
  SetAdLoadingMessage("Ad is loading. Please Wait...");
  co_await WaitRealSeconds(1);
  SetAdLoadingMessage("");
  ShowPreparedInterstitial(native);
}

// Readiness is tested again because the ad may have been lost during the wait. A successful show
// returns without notifying, which leaves the continuation waiting until the ad's end is reported.
// A failed or throwing one falls through to NotifyAdFinished, so the player is not left behind the
// loading screen.
void AdsManager::ShowPreparedInterstitial(bool native) {
  try {
    if (!native) {
      if (canShowInterAd()) {
        sdkInterstitial->ShowInterstitial();
        return;
      }
    } else if (nativeInterstitialController && nativeInterstitialController->TryShowAdInstantly()) {
      return;
    }
  } catch (const std::exception& e) {
    log().Errorf("AdsManager: showing the ad failed: {}", e.what());
    // Left set after an exception, this flag would make NativeInterReady refuse later ads.
    if (native && nativeInterstitialController) nativeInterstitialController->isShowingAd = false;
  }
  NotifyAdFinished();
}

// Takes the loading background down before the continuations run, as they may load another scene
// or raise it again.
void AdsManager::NotifyAdFinished() {
  if (GameObject* bg = adLoadingBG.get()) bg->SetActive(false);
  if (OnAdFinished.hasSubscribers()) OnAdFinished.Raise();
}

// --- Rewarded and app-open ---

void AdsManager::_ShowRewardedAd(const std::function<void()>& reward, const std::function<void()>& videonotavaliable) {
  ++calls_.rewarded;
  // Before initialisation neither callback is run; the call is still counted.
  if (!adsLoaded) return;
  if (sdkRewarded) sdkRewarded->ShowRewardedVideo(reward, videonotavaliable);
}

void AdsManager::_ShowAppOpenAd() {
  ++calls_.appOpen;
  if (!adsLoaded || !SdkAPOpen || !SdkAPOpen->isShowingAd) return;
  StartCoroutine(AppOpenSequence());
}

Task AdsManager::AppOpenSequence() {
  if (GameObject* bg = adLoadingBG.get()) bg->SetActive(true);
  SetAdLoadingMessage("Ad is loading. Please Wait...");
  co_await WaitSeconds(1);
  SetAdLoadingMessage("");
  // Tested again because the component may have gone during the wait.
  if (SdkAPOpen) SdkAPOpen->ShowAppOpenAd();
}

// Ends the app-state subscription; no ad is touched. An id of 0 means not subscribed, so repeated
// calls do nothing.
void AdsManager::DestroyAppOpenAd() {
  if (appStateSubscription_ == 0) return;
  if (ads::MobileAds* sdk = Sdk()) sdk->appStateNotifier().Unsubscribe(appStateSubscription_);
  appStateSubscription_ = 0;
}

void AdsManager::OnAppStateChanged(ads::AppState state) {
  if (state != ads::AppState::Background) return;
  if (SdkAPOpen && SdkAPOpen->isShowingAd) SdkAPOpen->ShowAppOpenAd();
}

// --- Banners and rectangles ---

void AdsManager::_LoadBannerAd() {
  if (adsLoaded && sdkBanner) sdkBanner->LoadBanner();
}

void AdsManager::_ShowBannerAd() {
  if (adsLoaded && sdkBanner) sdkBanner->ShowAd();
}

void AdsManager::_HideBannerAd() {
  if (adsLoaded && sdkBanner) sdkBanner->HideAd();
}

AdsManager::NativeBannerGeometry AdsManager::NativeGeometry() const {
  const Screen* screen = engine().Get<Screen>();
  FixedScreen fallback;
  if (!screen) screen = &fallback;
  float dpi = screen->Dpi();
  glm::ivec2 size = screen->ScreenSize();
  UiRect safe = screen->SafeArea();
  NativeBannerGeometry g{};
  // Converts 22 density-independent units to pixels: 320 dpi gives 22 * 320 / 160 = 44. An unknown
  // density, reported as 0, uses 22 pixels.
  g.height = dpi == 0 ? 22 : int(22 * dpi / 160);
  g.width = size.x;
  g.x = 0;
  // Take a screen 2000 high with a safe area from 50 up to 1950 and a height of 44. At the top y
  // is 2000 - 1950 = 50; at the bottom it is 2000 - 50 - 44 = 1906, so the banner ends at 1950,
  // just inside the safe area.
  g.showAtTop = positionPreference == BannerPosition::Top;
  // The safe area is measured from the bottom-left; the plug-in places from the top-left.
  if (g.showAtTop) g.y = int(size.y - (safe.y + safe.h));
  else g.y = int(size.y - safe.y - g.height);
  return g;
}

void AdsManager::_LoadNativeAd() {
  log().Infof("WantTOShowNativeAds_{}", TrueFalse(WantTOShowNativeAds));
  if (!WantTOShowNativeAds || !nativeAdController) return;
  NativeBannerGeometry g = NativeGeometry();
  nativeAdController->RequestAndShowNativeAd(g.x, g.y, g.width, g.height, g.showAtTop);
}

void AdsManager::_ShowNativeBannerAd() {
  if (nativeAdController) nativeAdController->ToggleAdVisibility(true);
}

void AdsManager::_HideNativeBannerAd() {
  if (nativeAdController) nativeAdController->ToggleAdVisibility(false);
}

void AdsManager::_LoadMrecBannerAd() {
  if (adsLoaded && sdkBannerMrec) sdkBannerMrec->LoadMrecBanner();
}

void AdsManager::_ShowMrecBanner() {
  ++calls_.mrecShown;
  log().Info("_ShowMrecBanner");
  if (!adsLoaded) return;
  // A loaded native rectangle takes precedence, and returning here keeps the SDK's from being
  // shown on top of it.
  if (nativeMrecController && nativeMrecController->_boolNativeadMRECLoaded) {
    nativeMrecController->ShowAdInstantly(int(positionMREC));
    return;
  }
  log().Info("adsLoaded _ShowMrecBanner");
  if (sdkBannerMrec) {
    sdkBannerMrec->canShowMrecBanner = true;
    sdkBannerMrec->ShowMrecBannerAd();
  }
}

void AdsManager::_DestroyMrecBannerAd() {
  ++calls_.mrecDestroyed;
  log().Info("_DestroyMrecBannerAd");
  if (!adsLoaded) return;
  // Either kind may be the one on screen, so both are hidden.
  if (nativeMrecController && nativeMrecController->isShowingAd) nativeMrecController->HideMrecAd();
  if (sdkBannerMrec) {
    sdkBannerMrec->canShowMrecBanner = false;
    sdkBannerMrec->HideMrecBannerAd();
  }
}

// --- Panels and tools ---

void AdsManager::AdsNotAvaliables() {
  if (GameObject* p = AdNotAvailable.get()) p->SetActive(true);
}

void AdsManager::AdNotAvalilablePanel() { AdsNotAvaliables(); }

void AdsManager::_HideAdNotAvalilablePanel() {
  log().Info("_HideAdNotAvalilablePanel");
  if (GameObject* p = AdNotAvailable.get()) p->SetActive(false);
}

void AdsManager::_AdInspector() {
  ads::MobileAds* sdk = Sdk();
  if (!sdk || !sdk->initialized()) {
    log().Warning("OpenAdInspector skipped: Mobile Ads SDK is not initialized yet.");
    return;
  }
  // The inspector's callback may come after this component is gone, so it holds the log and not
  // this.
  Log* logp = &log();
  sdk->OpenAdInspector([logp](std::optional<ads::AdError> error) {
    if (error) logp->Warning("OpenAdInspector failed: " + error->message);
    else logp->Info("OpenAdInspector opened.");
  });
}

}  // namespace tv
