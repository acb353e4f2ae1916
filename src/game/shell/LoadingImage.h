#pragma once
// An animated row of loading dots: lights one more dot every half second (game time), then
// starts over with only the first.
#include <vector>

#include "platform/core/GameObject.h"

namespace tv {

class LoadingImage : public Component {
 public:
  std::vector<Ref<GameObject>> Dots;

  void OnStart() override;
  void RegisterOperations() override { Field("Dots", &LoadingImage::Dots); }

 private:
  void HideAll();
  Task Animate();
};

}  // namespace tv
