/*
 * Carries a configuration response from the server into the game's ad settings. A fetch prepares
 * the services session, signs in if needed and requests the values on the worker, then posts
 * either a warning or the response to the main thread. Applying a response reads each key with a
 * type check into this component's fields, passes the internet check flag on, and copies the ad
 * values to AdsManager, where timers that are too small are raised. The copy must come before that
 * correction, and the internet flag goes out before the coordinator is looked up, so it does not
 * depend on one.
 */
#include "game/services/Remteconfg.h"

#include <limits>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdController.h"
#include "game/ads/NativeInterstitialController.h"
#include "game/ads/NativeMrecController.h"
#include "game/data/Keys.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/NetWorker.h"
#include "platform/services/ServiceSession.h"
#include "platform/store/Store.h"

namespace tv {

// The worker's unique_ptr needs NetWorker to be complete when it is destroyed, which it is here
// but not in the header.
Remteconfg::Remteconfg() = default;
Remteconfg::~Remteconfg() = default;

void Remteconfg::RegisterOperations() {
  Field("NativeIdNew", &Remteconfg::NativeIdNew);
  Field("NativeMrecIdNew", &Remteconfg::NativeMrecIdNew);
  Field("NativeInterIdNew", &Remteconfg::NativeInterIdNew);
  Field("TimerInter", &Remteconfg::TimerInter);
  Field("nativeRefreshTime", &Remteconfg::nativeRefreshTime);
  Field("nativeOnFailedRefreshTime", &Remteconfg::nativeOnFailedRefreshTime);
  Field("nativeMrecOnFailedRefreshTime", &Remteconfg::nativeMrecOnFailedRefreshTime);
  Field("nativeInterOnFailedRefreshTime", &Remteconfg::nativeInterOnFailedRefreshTime);
  Field("interstitialADFrequnecyCappingValue", &Remteconfg::interstitialADFrequnecyCappingValue);
  Field("wantsToShowNative", &Remteconfg::wantsToShowNative);
  Field("showAdaptiveBanner", &Remteconfg::showAdaptiveBanner);
  Field("wantsToShowMrecNative", &Remteconfg::wantsToShowMrecNative);
  Field("wantTOShowInterNativeAdsMenu", &Remteconfg::wantTOShowInterNativeAdsMenu);
  Field("wantTOShowInterNativeAdsGameplay", &Remteconfg::wantTOShowInterNativeAdsGameplay);
  Field("wantsToShowInterNative", &Remteconfg::wantsToShowInterNative);
  Field("nativeInterFirstShowMainMenu", &Remteconfg::nativeInterFirstShowMainMenu);
  Field("internetCheckBool", &Remteconfg::internetCheckBool);
  Field("nativeInterFirstShowGamePlay", &Remteconfg::nativeInterFirstShowGamePlay);
  Op("FetchRemoteConfig", &Remteconfg::FetchRemoteConfig);
}

void Remteconfg::FetchRemoteConfig() {
  // Created on the first fetch and reused by later ones, such as the one InternetChecker starts
  // when the connection returns.
  if (!worker_) worker_ = std::make_unique<NetWorker>();
  ServiceSession* session = engine().Get<ServiceSession>();
  MainThreadQueue* queue = &engine().mainThread();
  HttpCancel* cancel = worker_->cancel();
  // Captured as a Ref instead of this: the component may be destroyed while the request runs, and
  // the posted handlers then find null and do nothing.
  Ref<Remteconfg> self = this;
  worker_->Run([session, queue, cancel, self] {
    // Each step waits for the one before; a failed step ends the fetch with nothing applied.
    std::string error;
    // A missing session makes this false without a call, and the sign-in below is then skipped as
    // well. A session that is already signed in goes straight to the request.
    bool ready = session && session->Initialize(error);
    if (!session) error = "no services are set up";
    if (ready && !session->IsSignedIn()) ready = session->SignInAnonymously(error, cancel);
    if (!ready) {
      // Logging and counting are left to the main thread. hasValidConfig_ is not touched, so after
      // a failed first fetch it is still false and InternetChecker may fetch again.
      queue->Post([self, error] {
        if (Remteconfg* c = self.get()) {
          c->log().Warningf("Remote configuration not fetched: {}", error);
          ++c->fetchesCompleted_;
        }
      });
      return;
    }
    RemoteConfigClient client(*session);
    ConfigResponse response = client.FetchConfigs(userAttributes{}, appAttributes{}, cancel);
    // The response is moved into the posted handler, which keeps it until the apply is done.
    queue->Post([self, response = std::move(response)] {
      if (Remteconfg* c = self.get()) c->ApplyRemoteConfig(response);
    });
  });
}

// Cuts from the first to the last character that is not blank: for two blanks, "ab" and a line
// feed these are at 2 and 3, so two characters from 2 are kept. Empty or all-blank text gives no
// id.
std::optional<std::string> Remteconfg::UsableNativeId(std::string_view value) {
  const char* blanks = " \t\r\n\f\v";
  auto first = value.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::nullopt;
  auto last = value.find_last_not_of(blanks);
  return std::string(value.substr(first, last - first + 1));
}

namespace {

// Typed reads: a missing key gives its missing value; a key of another type does too, and is
// named in the one warning the apply writes.
struct ConfigReader {
  // Only a reference, so the object being read must outlive the reader.
  const OrderedJson& config;
  std::vector<std::string> wrongType;

  const OrderedJson* Find(const char* key) {
    auto it = config.find(key);
    return it == config.end() ? nullptr : &*it;
  }
  // A whole number that does not fit an int is treated like a wrong type and not cut down:
  // 2147483647 is returned, while 2147483648 gives 0 and is noted in wrongType, as is 1.5.
  int Int(const char* key) {
    const OrderedJson* v = Find(key);
    if (!v) return 0;
    if (v->is_number_integer()) {
      // Unsigned values are compared as uint64_t, because a huge one read as int64_t could turn
      // negative and slip through the range test.
      if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        if (u <= uint64_t(std::numeric_limits<int>::max())) return int(u);
      } else {
        auto i = v->get<int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) return int(i);
      }
    }
    wrongType.push_back(key);
    return 0;
  }
  bool Bool(const char* key) {
    const OrderedJson* v = Find(key);
    if (!v) return false;
    if (v->is_boolean()) return v->get<bool>();
    wrongType.push_back(key);
    return false;
  }
  std::string Text(const char* key) {
    const OrderedJson* v = Find(key);
    if (!v) return {};
    if (v->is_string()) return v->get<std::string>();
    wrongType.push_back(key);
    return {};
  }
};

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void Remteconfg::ApplyRemoteConfig(const ConfigResponse& configResponse) {
  ++fetchesCompleted_;
  switch (configResponse.requestOrigin) {
    case ConfigOrigin::Remote: log().Info("New settings loaded this session; update values accordingly."); break;
    case ConfigOrigin::Cached:
      log().Info("No settings loaded this session; using cached values from a previous session.");
      break;
    case ConfigOrigin::Default:
      log().Info("No settings loaded this session and no local cache file exists; using default values.");
      break;
  }
  // Set for all three origins, cached and default values included, so InternetChecker starts no
  // further fetch on reconnecting.
  hasValidConfig_ = true;

  // Static, because the reader keeps a reference to it. A config that is not an object is read as
  // this empty one, so the values become 0, false or empty text without a warning.
  static const OrderedJson kEmpty = OrderedJson::object();
  ConfigReader r{configResponse.config.is_object() ? configResponse.config : kEmpty, {}};
  TimerInter = r.Int("TimerInter");
  log().Info("Remote Config - Interstitial Timer: " + std::to_string(TimerInter));
  nativeRefreshTime = r.Int("NativeRefreshTime");
  log().Info("Remote Config - Native Refresh Time: " + std::to_string(nativeRefreshTime));
  nativeOnFailedRefreshTime = r.Int("NativeOnFailedRefreshTime");
  log().Info("Remote Config - Native Failed Refresh Time: " + std::to_string(nativeOnFailedRefreshTime));
  interstitialADFrequnecyCappingValue = r.Int("InterstitialADFrequnecyCappingValue");
  log().Info("Remote Config - Interstitial AD Frequnecy Capping Value Time: " +
             std::to_string(interstitialADFrequnecyCappingValue));
  nativeMrecOnFailedRefreshTime = r.Int("NativeMrecOnFailedRefreshTime");
  log().Info("Remote Config - Native Failed Refresh Time: " + std::to_string(nativeMrecOnFailedRefreshTime));
  nativeInterOnFailedRefreshTime = r.Int("NativeInterOnFailedRefreshTime");
  log().Info("Remote Config - Native Failed Refresh Time: " + std::to_string(nativeInterOnFailedRefreshTime));
  NativeIdNew = r.Text("NativeIdNew");
  log().Info("Remote Config - Native Ad ID: " + NativeIdNew);
  NativeMrecIdNew = r.Text("NativeMrecIdNew");
  log().Info("Remote Config - Native Ad ID: " + NativeMrecIdNew);
  NativeInterIdNew = r.Text("NativeInterIdNew");
  log().Info("Remote Config - Native Ad ID: " + NativeInterIdNew);
  wantsToShowNative = r.Bool("WantTOShowNativeAds");
  wantsToShowMrecNative = r.Bool("WantToShowMrecNative");
  wantsToShowInterNative = r.Bool("WantToShowInterNative");
  wantTOShowInterNativeAdsMenu = r.Bool("WantTOShowInterNativeAdsMenu");
  wantTOShowInterNativeAdsGameplay = r.Bool("WantTOShowInterNativeAdsGameplay");
  log().Info(std::string("wantTOShowInterNativeAdsGameplay ") + TrueFalse(wantTOShowInterNativeAdsGameplay));
  nativeInterFirstShowMainMenu = r.Bool("NativeInterFirstShowMainMenu");
  nativeInterFirstShowGamePlay = r.Bool("NativeInterFirstShowGamePlay");
  internetCheckBool = r.Bool("entireGameInternetCheck");
  // Goes out under the name of the key that InternetChecker::Check looks up, although the server's
  // key is called entireGameInternetCheck.
  AdsManager::SetBool(std::string(keys::internetCheckBool.name), internetCheckBool, engine());
  showAdaptiveBanner = r.Bool("ShowAdaptiveBanner");
  if (!r.wrongType.empty()) {
    std::string names;
    for (const std::string& k : r.wrongType) names += (names.empty() ? "" : ", ") + k;
    log().Warningf("Remote configuration: {} had the wrong type; read as missing", names);
  }

  AdsManager* ads = AdsManager::instance.get();
  // The fields and the internet flag are already set by now; only the hand-over to the ad side is
  // skipped.
  if (!ads) {
    log().Warning("Remote configuration: no ad coordinator to apply the policy to");
    return;
  }
  ads->TimerInter = TimerInter;
  ads->nativeRefreshTime = nativeRefreshTime;
  ads->nativeOnFailedRefreshTime = nativeOnFailedRefreshTime;
  ads->interstitialADFrequnecyCappingValue = interstitialADFrequnecyCappingValue;
  ads->nativeMrecOnFailedRefreshTime = nativeMrecOnFailedRefreshTime;
  ads->nativeInterOnFailedRefreshTime = nativeInterOnFailedRefreshTime;

  // A blank id keeps the one the coordinator gave the controller at creation.
  if (auto id = UsableNativeId(NativeIdNew); id && NativeAdController::instance)
    NativeAdController::instance->native_id = *id;
  // Needs both an id that is not blank and an existing controller; otherwise nothing is written.
  if (auto id = UsableNativeId(NativeMrecIdNew); id && NativeMrecController::instance)
    NativeMrecController::instance->native_id_mrec = *id;
  if (auto id = UsableNativeId(NativeInterIdNew); id && NativeInterstitialController::instance)
    NativeInterstitialController::instance->native_id_interstitial = *id;

  ads->WantTOShowNativeAds = wantsToShowNative;
  ads->WantTOShowMRECNativeAds = wantsToShowMrecNative;
  ads->WantTOShowInterNativeAds = wantsToShowInterNative;
  ads->WantTOShowInterNativeAdsMenu = wantTOShowInterNativeAdsMenu;
  ads->WantTOShowInterNativeAdsGameplay = wantTOShowInterNativeAdsGameplay;
  ads->NativeInterFirstShowMainMenu = nativeInterFirstShowMainMenu;
  ads->NativeInterFirstShowGamePlay = nativeInterFirstShowGamePlay;
  ads->showAdaptiveBanner = showAdaptiveBanner;

  // The bounds hold only in the coordinator; the fields above keep what was fetched.
  if (ads->TimerInter <= 4) ads->TimerInter = 10;
  // Raises anything below 30, so a missing key, read as 0, also ends as 30.
  if (ads->nativeRefreshTime < 30) ads->nativeRefreshTime = 30;
  // Makes 10 the smallest value: 9 becomes 10 and 10 stays. The TimerInter rule above differs, as
  // 4 or less becomes 10 but 5 to 9 are kept.
  if (ads->nativeOnFailedRefreshTime <= 9) ads->nativeOnFailedRefreshTime = 10;
  if (ads->nativeMrecOnFailedRefreshTime <= 9) ads->nativeMrecOnFailedRefreshTime = 10;
  if (ads->nativeInterOnFailedRefreshTime <= 9) ads->nativeInterOnFailedRefreshTime = 10;
}

}  // namespace tv
