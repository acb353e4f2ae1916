#include "game/ads/AdsManager.h"

#include "platform/core/Log.h"

namespace tv {

void AdsManager::RegisterOperations() {
  Op("_ShowAppOpenAd", &AdsManager::_ShowAppOpenAd);
  Op("_ShowMrecBanner", &AdsManager::_ShowMrecBanner);
  Op("_DestroyMrecBannerAd", &AdsManager::_DestroyMrecBannerAd);
}

void AdsManager::_ShowAppOpenAd() {
  ++calls_.appOpen;
  log().Info("AdsManager (stand-in): app-open ad requested");
}

void AdsManager::_ShowMrecBanner() {
  ++calls_.mrecShown;
  log().Info("_ShowMrecBanner");
}

void AdsManager::_DestroyMrecBannerAd() {
  ++calls_.mrecDestroyed;
  log().Info("_DestroyMrecBannerAd");
}

void AdsManager::ExecuteAfterMainMenuAdOrImmediately(const std::function<void()>& onComplete) {
  ++calls_.menuGate;
  if (onComplete) onComplete();
}

void AdsManager::ExecuteAfterGamePlayAdOrImmediately(const std::function<void()>& onComplete) {
  ++calls_.gameplayGate;
  if (onComplete) onComplete();
}

void AdsManager::ExecuteAfterGamePlayAdNativeOrImmediately(const std::function<void()>& onComplete) {
  ++calls_.nativeGate;
  if (onComplete) onComplete();
}

void AdsManager::_ShowRewardedAd(const std::function<void()>& reward, const std::function<void()>& videonotavaliable) {
  ++calls_.rewarded;
  log().Info("AdsManager (stand-in): no rewarded video available");
  if (videonotavaliable) videonotavaliable();
}

}  // namespace tv
