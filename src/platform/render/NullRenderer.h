#pragma once
// The headless back end: draws nothing, answers screen and quality questions from its fields.
#include "platform/render/Renderer.h"

namespace tv {

class NullRenderer final : public Renderer {
 public:
  FixedScreen screen;

  glm::ivec2 ScreenSize() const override { return screen.ScreenSize(); }
  float Dpi() const override { return screen.Dpi(); }
  UiRect SafeArea() const override { return screen.SafeArea(); }
  void SetSafeInsets(const SafeInsets& insets) override { screen.insets = insets; }
  bool drawsFrames() const override { return false; }
  bool fullScreen() const override { return fullScreen_; }
  void SetFullScreen(bool on) override { fullScreen_ = on; }
  void SetResolution(int width, int height, bool full) override {
    if (width > 0 && height > 0) screen.size = {width, height};
    fullScreen_ = full;
  }

 private:
  bool fullScreen_ = false;
};

}  // namespace tv
