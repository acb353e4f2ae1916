#pragma once
// The in-play ad break: every `adLoadInterval` seconds of game time a short countdown announces
// the break, then the coordinator's gameplay gate is asked for an interstitial.
#include "platform/core/Component.h"

namespace tv {
class GameObject;
class Text;
class Image;

class AdShowGameplay : public Component {
 public:
  float adLoadInterval = 60;  // s of game time to the next countdown
  Ref<GameObject> adisloadingPanel;
  Ref<Text> countdownText;
  Ref<Image> fillImage;  // optional
  int countdownDuration = 5;  // s
  CoroutineHandle activeCountdown;
  bool isAdSequenceActive = false;

  void RegisterOperations() override;
  void OnStart() override;
  void OnDestroy() override;
  void PrepareAndShowAdWithCountdown();
  void AdShow();
  void show();

 private:
  Task Countdown();
  void SetFill(float f);
};

}  // namespace tv
