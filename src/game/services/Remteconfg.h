#pragma once
// Fetches the ad policy from the configuration server once at start and pushes it into the ad
// coordinator; also switches the connectivity watchdog through "internetCheckBool". The fetch
// runs on a worker thread; its result is applied on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/services/RemoteConfigClient.h"

namespace tv {

class NetWorker;

class Remteconfg : public Component {
 public:
  using userAttributes = UserAttributes;
  using appAttributes = AppAttributes;

  inline static Ref<Remteconfg> instance;
  bool HasValidConfig() const { return hasValidConfig_; }
  std::string NativeIdNew, NativeMrecIdNew, NativeInterIdNew;
  int TimerInter = 0;
  int nativeRefreshTime = 0;
  int nativeOnFailedRefreshTime = 0;
  int nativeMrecOnFailedRefreshTime = 0;
  int nativeInterOnFailedRefreshTime = 0;
  int interstitialADFrequnecyCappingValue = 0;
  bool wantsToShowNative = false;
  bool showAdaptiveBanner = false;
  bool wantsToShowMrecNative = false;
  bool wantTOShowInterNativeAdsMenu = false;
  bool wantTOShowInterNativeAdsGameplay = false;
  bool wantsToShowInterNative = false;
  bool nativeInterFirstShowMainMenu = false;
  bool internetCheckBool = false;
  bool nativeInterFirstShowGamePlay = false;

  Remteconfg();
  ~Remteconfg() override;

  void OnCreate() override { FetchRemoteConfig(); }
  void OnStart() override { SetInstance(instance); }
  void RegisterOperations() override;

  // Starts the fetch without waiting for it.
  void FetchRemoteConfig();
  // The fetch-completed handler (main thread).
  void ApplyRemoteConfig(const ConfigResponse& configResponse);

  // A native id as the coordinator takes it: trimmed of surrounding white space; nothing when blank.
  static std::optional<std::string> UsableNativeId(std::string_view value);
  int fetchesCompleted() const { return fetchesCompleted_; }

 private:
  std::unique_ptr<NetWorker> worker_;
  bool hasValidConfig_ = false;
  int fetchesCompleted_ = 0;  // applied or failed
};

}  // namespace tv
