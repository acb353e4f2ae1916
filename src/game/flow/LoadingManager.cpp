#include "game/flow/LoadingManager.h"

#include "game/ads/AdsManager.h"
#include "platform/core/Engine.h"

namespace tv {

void LoadingManager::LoadScene(std::string_view Scene) {
  AdsManager* ads = AdsManager::instance.get();
  if (ads) ads->ScreenChangeBool = true;
  else log().Warning("LoadingManager: no AdsManager");
  SceneName = std::string(Scene);
  engine().time().SetTimeScale(1);  // leaving a paused game must not freeze the bar
  if (ads) ads->_ShowMrecBanner();
  if (LoadingPanel) LoadingPanel->SetActive(true);
  StartCoroutine(LoadAsync());
}

Task LoadingManager::LoadAsync() {
  auto load = engine().scenes().LoadSceneAsync(SceneName);
  load->allowSceneActivation = false;
  log().Infof("Pro :{}", load->progress());
  if (!sliderBar) log().Warning("LoadingManager: no loading bar; switching as soon as the load is ready");
  while (!load->isDone()) {
    if (sliderBar) sliderBar->SetValue(sliderBar->value() + time().deltaTime() * 0.1f);
    bool barFull = !sliderBar || sliderBar->value() == 1;
    if (load->progress() >= 0.9f && barFull) {
      load->allowSceneActivation = true;
      // The native rectangle ad is hidden here too once the native-ad bridge exists.
      if (AdsManager* ads = AdsManager::instance.get()) ads->_DestroyMrecBannerAd();
    }
    co_await NextFrame();
  }
}

}  // namespace tv
