#pragma once
// Cycles the loading screen's picture every changeInterval seconds of game time.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace tv {

class LoadingscreenImage : public Component {
 public:
  Ref<Image> loadingImage;
  std::vector<std::string> loadingSprites;  // must not be empty
  float changeInterval = 1;
  int currentIndex = 0;
  float timer = 0;

  void OnFrame() override;
  void RegisterOperations() override {
    Field("loadingImage", &LoadingscreenImage::loadingImage);
    Field("loadingSprites", &LoadingscreenImage::loadingSprites);
    Field("changeInterval", &LoadingscreenImage::changeInterval);
  }

 private:
  bool warned_ = false;
};

}  // namespace tv
