#pragma once
// The boot splash: fixes the run-time settings, fills a bar while the next scene loads in the
// background with activation held, asks for the app-open ad at 90 % and switches at 99 %.
// With a fast load it lasts about startDelay + 0.99 * minLoadTime seconds of game time.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace tv {

class Splash : public Component {
 public:
  bool loadScene = false;  // the background load has been started
  std::string LoadingSceneName;
  Ref<Text> loadingText;
  Ref<Slider> sliderBar;   // its object stays hidden until loading starts
  float startDelay = 2;    // seconds of game time before loading starts
  float minLoadTime = 4;   // the bar takes at least this long to fill
  bool loading = false;    // the start delay is over
  bool didReach90 = false;

  inline static Ref<Splash> instance;

  void OnStart() override;
  void OnFrame() override;
  void RegisterOperations() override {
    Field("LoadingSceneName", &Splash::LoadingSceneName);
    Field("loadingText", &Splash::loadingText);
    Field("sliderBar", &Splash::sliderBar);
    Field("startDelay", &Splash::startDelay);
    Field("minLoadTime", &Splash::minLoadTime);
    Op("OnReached90", &Splash::OnReached90);
  }

  void OnReached90();

 private:
  Task StartDelay();
  Task BootLoad();
};

}  // namespace tv
