#pragma once
// A bright band that sweeps once across an image (an icon that just got better), optionally
// again and again with a pause between sweeps. The renderer draws the band from `location()`,
// `width`, `angle` and `shineColor`; this component only moves it.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace tv {

class ImageShine : public Component {
 public:
  glm::vec4 shineColor{1, 1, 1, 0.6f};
  float width = 0.25f;           // share of the image width the band covers
  float angle = 20;              // degrees the band leans from upright
  float duration = 0.6f;         // seconds for one sweep, left to right
  bool loop = false;             // sweep again after `loopDelay`
  float loopDelay = 1.5f;        // seconds between sweeps
  bool playOnEnable = false;
  bool ignoreTimeScale = true;   // shines decorate menus, which run while the game is paused

  void Play();   // a sweep from the left edge, replacing one under way
  void Stop();

  bool isShining() const { return sweeping_; }
  // Position of the band's centre across the image: 0 left edge .. 1 right edge; -1 when idle
  // (and during the pause between looping sweeps).
  float location() const { return sweeping_ ? float(location_) : -1; }
  int sweeps() const { return sweeps_; }  // sweeps finished since the component was made

  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void RegisterOperations() override;

 private:
  bool active_ = false;    // playing: sweeping or waiting between looping sweeps
  bool sweeping_ = false;
  double location_ = 0;  // doubles: frame times summed exactly enough to end on the frame
  double wait_ = 0;
  int sweeps_ = 0;
};

}  // namespace tv
