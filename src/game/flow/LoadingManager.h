#pragma once
// The one way screens change scene: shows the loading panel with a rectangle ad, resets the time
// scale, loads in the background and switches once the load is ready and the bar, filling at a
// tenth per second of game time, is full.
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"

namespace tv {

class LoadingManager : public Component {
 public:
  std::string SceneName;
  Ref<GameObject> LoadingPanel;
  Ref<Slider> sliderBar;  // range 0..1

  inline static Ref<LoadingManager> instance;

  void OnStart() override { SetInstance(instance); }
  void RegisterOperations() override {
    Field("LoadingPanel", &LoadingManager::LoadingPanel);
    Field("sliderBar", &LoadingManager::sliderBar);
    Op("LoadScene", &LoadingManager::LoadScene);
  }

  // Returns at once; the switch happens frames later.
  void LoadScene(std::string_view Scene);

 private:
  Task LoadAsync();
};

}  // namespace tv
