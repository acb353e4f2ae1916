/*
 * Runs a two-phase timer: a sweep from 0 to 1, then, when looping, a wait of loopDelay before the
 * next. active_ keeps the cycle running and sweeping_ picks the phase; disabling clears both.
 */
#include "platform/tween/ImageShine.h"

#include "platform/core/Time.h"

namespace tv {

void ImageShine::Play() {
  active_ = true;
  sweeping_ = true;
  location_ = 0;
  wait_ = 0;
}

void ImageShine::Stop() {
  active_ = false;
  sweeping_ = false;
}

void ImageShine::OnEnable() {
  if (playOnEnable) Play();
}

void ImageShine::OnDisable() { Stop(); }

void ImageShine::OnFrame() {
  if (!active_) return;
  float dt = ignoreTimeScale ? time().unscaledDeltaTime() : time().deltaTime();
  if (!sweeping_) {
    wait_ -= dt;
    // Time left over from the wait is dropped; the new sweep begins at 0 and first moves on the
    // next frame.
    if (wait_ <= 1e-6) { sweeping_ = true; location_ = 0; }
    return;
  }
  location_ += duration > 0 ? dt / duration : 1;
  if (location_ < 1 - 1e-6) return;
  location_ = 1;
  ++sweeps_;
  sweeping_ = false;
  if (loop) wait_ = loopDelay;
  else active_ = false;
}

void ImageShine::RegisterOperations() {
  Op("Play", &ImageShine::Play);
  Op("Stop", &ImageShine::Stop);
}

}  // namespace tv
