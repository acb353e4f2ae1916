/*
 * Runs the boot sequence as two coroutines joined by flags. OnStart resets stored keys and starts
 * the delay. Once that has set loading, the next OnFrame starts BootLoad, which updates the bar
 * until the new scene is in.
 */
#include "game/shell/Splash.h"

#include <algorithm>
#include <fmt/format.h>

#include "game/ads/AdsManager.h"
#include "game/data/Keys.h"
#include "platform/core/Engine.h"

namespace tv {

void Splash::OnStart() {
  SetInstance(instance);
  Store& store = ProgressStore(engine());
  keys::Set(store, keys::RateUsPanel, 0);
  keys::Set(store, keys::ShowRatePanel, 0);
  keys::Set(store, keys::GameSound, 0);
  keys::Set(store, keys::RateUsPanel, 0);
  engine().screenNeverSleeps = true;
  StartCoroutine(StartDelay());
  engine().targetFrameRate = 60;
  // StartDelay counts game time, so a scale of 0 left from before would keep the load from
  // starting.
  engine().time().SetTimeScale(1);
}

Task Splash::StartDelay() {
  co_await WaitSeconds(startDelay);
  loading = true;
}

void Splash::OnFrame() {
  if (!loading || loadScene) return;
  loadScene = true;
  if (sliderBar) sliderBar->gameObject()->SetActive(true);
  StartCoroutine(BootLoad());
}

Task Splash::BootLoad() {
  auto load = engine().scenes().LoadSceneAsync(LoadingSceneName);
  load->allowSceneActivation = false;
  if (sliderBar) {
    sliderBar->minValue = 0;
    sliderBar->maxValue = 1;
  }
  float elapsed = 0;
  while (!load->isDone()) {
    elapsed += time().deltaTime();
    // With minLoadTime 4, one second gives t = 0.25; zero or less counts as full and avoids the
    // division.
    float t = minLoadTime > 0 ? std::clamp(elapsed / minLoadTime, 0.0f, 1.0f) : 1.0f;
    float p = std::clamp(load->progress() / 0.9f, 0.0f, 1.0f);
    // The slower of the two leads: if the load is ready at once, the bar still shows 25% after one
    // second.
    float v = std::min(t, p);
    if (sliderBar) sliderBar->SetValue(v);
    if (loadingText) loadingText->text = fmt::format("{}%", int(v * 100));
    // The flag keeps the ad request to one per splash, since v stays above 0.9 for many frames.
    if (v >= 0.9f && !didReach90) {
      didReach90 = true;
      OnReached90();
    }
    if (v >= 0.99f) {
      if (sliderBar) sliderBar->SetValue(1);
      if (loadingText) loadingText->text = "100%";
      load->allowSceneActivation = true;
    }
    co_await NextFrame();
  }
}

void Splash::OnReached90() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->_ShowAppOpenAd();
  else log().Warning("Splash: no AdsManager for the app-open ad");
}

}  // namespace tv
