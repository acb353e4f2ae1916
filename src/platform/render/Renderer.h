#pragma once
// The renderer interface: the screen the game reads (size, dpi, safe area), the quality
// settings, full screen and the screenshot of the last frame. Two back ends: NullRenderer
// (headless, tests: answers everything, draws nothing) and GlRenderer (SDL2 window, OpenGL 3.3).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Screen.h"

namespace tv {

struct FrameImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel
  bool empty() const { return rgb.empty(); }
};

class Renderer : public EngineSystem, public Screen {
 public:
  QualitySettings& quality() { return quality_; }
  const QualitySettings& quality() const { return quality_; }

  virtual bool drawsFrames() const = 0;
  virtual bool fullScreen() const { return false; }
  virtual void SetFullScreen(bool on) {}
  // Window size in screen pixels; the null back end simply takes the new size.
  virtual void SetResolution(int width, int height, bool fullScreen) = 0;
  // The frame last drawn, read back (empty when nothing draws).
  virtual FrameImage CaptureFrame() { return {}; }
  // Frames drawn so far.
  int64_t framesDrawn() const { return framesDrawn_; }
  // The screen's cutouts, kept clear by the safe area (a setting until the platform reports them).
  virtual void SetSafeInsets(const SafeInsets& insets) = 0;

 protected:
  QualitySettings quality_;
  int64_t framesDrawn_ = 0;
};

// Writes a PNG; false (and nothing written) on failure.
bool WritePng(const std::string& path, const FrameImage& image);

}  // namespace tv
