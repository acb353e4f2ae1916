/*
 * Decides whether play may go on by looking at the network, and freezes or releases the game to
 * match. An endless loop and the retry button both run the same check, which first asks the
 * platform about reachability and only then sends an HTTP probe on a worker thread. The worker
 * posts its verdict to the main thread, where the waiting check picks it up and shows or hides the
 * panel. Both of those are guarded by one offline flag, so overlapping checks change the game's
 * state once per transition.
 */
#include "game/services/InternetChecker.h"

#include "game/data/Keys.h"
#include "game/services/Remteconfg.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/Http.h"
#include "platform/net/NetWorker.h"
#include "platform/net/Reachability.h"
#include "platform/services/ServiceSession.h"
#include "platform/store/Store.h"

namespace tv {

// Defined here because the header only forward declares NetWorker, and unique_ptr needs the full
// type to delete it.
InternetChecker::InternetChecker() = default;
InternetChecker::~InternetChecker() = default;

void InternetChecker::RegisterOperations() {
  Field("noInternetPanel", &InternetChecker::noInternetPanel);
  Field("retryButton", &InternetChecker::retryButton);
  Field("checkInterval", &InternetChecker::checkInterval);
  Field("isOffline", &InternetChecker::isOffline);
  Field("savedTimeScale", &InternetChecker::savedTimeScale);
  Field("probeTimeout", &InternetChecker::probeTimeout);
  Op("CheckInternet", &InternetChecker::CheckInternet);
  Op("ShowNoInternet", &InternetChecker::ShowNoInternet);
  Op("HideNoInternet", &InternetChecker::HideNoInternet);
}

void InternetChecker::OnStart() {
  if (retryButton) retryButton->onClick.AddListener([this] { CheckInternet(); });
  if (noInternetPanel) noInternetPanel->SetActive(false);
  StartCoroutine(CheckLoop());
}

void InternetChecker::CheckInternet() { StartCoroutine(Check()); }

Task InternetChecker::CheckLoop() {
  while (true) {
    co_await Check();
    // Real time, since the freeze sets the time scale to 0 and a wait in game time would not end.
    co_await WaitRealSeconds(checkInterval);
  }
}

Task InternetChecker::Check() {
  Store& store = ProgressStore(engine());
  if (!keys::Has(store, keys::internetCheckBool) || keys::Get(store, keys::internetCheckBool) != 1)
    co_return;
  if (Reachability* reach = engine().Get<Reachability>(); reach && !reach->IsReachable()) {
    ShowNoInternet();
    co_return;
  }
  ServiceSession* session = engine().Get<ServiceSession>();
  HttpRequest request;
  request.url = session ? session->settings().ProbeUrl() : std::string();
  request.timeoutMs = long(probeTimeout * 1000);
  request.maxBodyBytes = 64 * 1024;

  struct Result {
    bool done = false;
    bool online = false;
  };
  // Shared by the waiting check and the posted answer, so an answer that arrives after the check
  // has gone still has somewhere to write.
  auto result = std::make_shared<Result>();
  if (request.url.empty()) {
    result->done = true;  // no endpoint to reach counts as a failed probe
  } else {
    if (!worker_) worker_ = std::make_unique<NetWorker>();
    ++probesSent_;
    MainThreadQueue* queue = &engine().mainThread();
    HttpCancel* cancel = worker_->cancel();
    worker_->Run([request, result, queue, cancel] {
      HttpResponse res = HttpPerform(request, cancel);
      // Redirects pass and errors do not: 204 and 302 count as online, 404 and 503 as offline.
      bool online = res.Answered() && res.status > 0 && res.status < 400;
      queue->Post([result, online] {
        result->online = online;
        result->done = true;
      });
    });
  }
  // A named awaitable: g++ 12 destroys a lambda temporary inside a co_await expression twice.
  WaitUntil answered([result] { return result->done; });
  co_await answered;
  if (!request.url.empty()) ++probesAnswered_;
  if (result->online) HideNoInternet();
  else ShowNoInternet();
}

void InternetChecker::ShowNoInternet() {
  // A second call must not run on: it would save the frozen time scale 0 and the forced audio
  // pause as the values to restore.
  if (isOffline) return;
  isOffline = true;
  savedTimeScale = engine().time().timeScale();
  engine().time().SetTimeScale(0);
  if (AudioSystem* audio = engine().Get<AudioSystem>()) {
    savedAudioPaused_ = audio->paused();
    audio->SetPaused(true);
  }
  if (noInternetPanel) noInternetPanel->SetActive(true);
}

void InternetChecker::HideNoInternet() {
  if (!isOffline) return;
  isOffline = false;
  engine().time().SetTimeScale(savedTimeScale);
  // A game paused before it went offline stays silent behind its pause screen.
  if (AudioSystem* audio = engine().Get<AudioSystem>()) audio->SetPaused(savedAudioPaused_);
  if (noInternetPanel) noInternetPanel->SetActive(false);
  // A configuration fetch that failed while offline gets another try here.
  if (Remteconfg* config = Remteconfg::instance.get(); config && !config->HasValidConfig()) config->FetchRemoteConfig();
}

}  // namespace tv
