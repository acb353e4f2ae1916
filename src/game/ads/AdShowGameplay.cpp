/*
 * Runs the ad break as a repeating cycle. A delayed call starts the countdown coroutine, which
 * ends in AdShow; that raises the loading background and, 1.2 seconds later, show asks AdsManager
 * for the ad and schedules the next round. isAdSequenceActive is set when a countdown starts and
 * cleared in show, so a call in between does nothing.
 */
#include "game/ads/AdShowGameplay.h"

#include <algorithm>
#include <cmath>

#include "game/ads/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

void AdShowGameplay::RegisterOperations() {
  Field("adLoadInterval", &AdShowGameplay::adLoadInterval);
  Field("adisloadingPanel", &AdShowGameplay::adisloadingPanel);
  Field("countdownText", &AdShowGameplay::countdownText);
  Field("fillImage", &AdShowGameplay::fillImage);
  Field("countdownDuration", &AdShowGameplay::countdownDuration);
  Op("PrepareAndShowAdWithCountdown", &AdShowGameplay::PrepareAndShowAdWithCountdown);
  Op("AdShow", &AdShowGameplay::AdShow);
  Op("show", &AdShowGameplay::show);
}

void AdShowGameplay::SetFill(float f) {
  if (Image* img = fillImage.get()) img->fillAmount = f;
}

void AdShowGameplay::OnStart() {
  if (GameObject* p = adisloadingPanel.get()) p->SetActive(false);
  if (Text* t = countdownText.get()) t->gameObject()->SetActive(false);
  SetFill(0);
  Invoke("PrepareAndShowAdWithCountdown", adLoadInterval);
}

void AdShowGameplay::OnDestroy() {
  if (activeCountdown) StopCoroutine(activeCountdown);
  CancelInvoke("PrepareAndShowAdWithCountdown");
}

void AdShowGameplay::PrepareAndShowAdWithCountdown() {
  if (isAdSequenceActive) return;
  isAdSequenceActive = true;
  if (GameObject* p = adisloadingPanel.get()) p->SetActive(true);
  SetFill(0);
  if (Text* t = countdownText.get()) t->gameObject()->SetActive(true);
  if (activeCountdown) StopCoroutine(activeCountdown);
  activeCountdown = StartCoroutine(Countdown());
}

// With a duration of 5 and 0.5 seconds elapsed, the fill is 0.1 and the text is ceil(4.5) = 5. The
// last frame usually overshoots, hence the clamp and the floor of 0. A duration of 0 skips the
// loop and goes straight to the full bar.
Task AdShowGameplay::Countdown() {
  float elapsed = 0;
  float duration = float(countdownDuration);
  while (elapsed < duration) {
    elapsed += time().deltaTime();
    SetFill(duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f);
    if (Text* t = countdownText.get()) t->text = std::to_string(std::max(0, int(std::ceil(duration - elapsed))));
    co_await NextFrame();
  }
  SetFill(1);
  if (Text* t = countdownText.get()) t->text = "0";
  co_await WaitSeconds(1.5f);
  // The coroutine is about to finish by itself, so its handle is dropped before anything could try
  // to stop it.
  activeCountdown = {};
  AdShow();
}

void AdShowGameplay::AdShow() {
  if (GameObject* p = adisloadingPanel.get()) p->SetActive(false);
  SetFill(0);
  if (Text* t = countdownText.get()) t->gameObject()->SetActive(false);
  AdsManager* m = AdsManager::instance.get();
  if (!m) return;  // without a coordinator the break ends here and no further breaks come
  if (GameObject* bg = m->adLoadingBG.get()) bg->SetActive(true);
  Invoke("show", 1.2f);
}

void AdShowGameplay::show() {
  if (AdsManager* m = AdsManager::instance.get())
    m->ExecuteAfterGamePlayAdOrImmediately([this] { log().Info("] Test UI: Complete Interstitial Presentation..."); });
  // The next interval counts from the request, not from the ad's closing; the callback above only
  // logs.
  isAdSequenceActive = false;
  Invoke("PrepareAndShowAdWithCountdown", adLoadInterval);
}

}  // namespace tv
