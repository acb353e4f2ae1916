#pragma once
// Blocks play while the device is offline, when the remote configuration asks for it
// ("internetCheckBool" 1): probes the network every few seconds of real time and, when a probe
// fails, freezes the game (time scale 0, audio paused) behind the no-internet panel until one
// succeeds. The probe runs on its own thread; the check waits for it without holding a frame.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace tv {

class NetWorker;

class InternetChecker : public Component {
 public:
  inline static Ref<InternetChecker> instance;
  Ref<GameObject> noInternetPanel;
  Ref<Button> retryButton;
  float checkInterval = 3;  // s of real time between checks
  bool isOffline = false;
  float savedTimeScale = 1;
  float probeTimeout = 5;  // s

  InternetChecker();
  ~InternetChecker() override;

  void OnCreate() override { SetInstance(instance); }
  void OnStart() override;
  void RegisterOperations() override;

  void CheckInternet();
  void ShowNoInternet();
  void HideNoInternet();

  int probesSent() const { return probesSent_; }
  int probesAnswered() const { return probesAnswered_; }  // with an answer or a failure

 private:
  Task CheckLoop();
  Task Check();

  std::unique_ptr<NetWorker> worker_;
  int probesSent_ = 0;
  int probesAnswered_ = 0;
  bool savedAudioPaused_ = false;  // the audio pause as the freeze found it
};

}  // namespace tv
