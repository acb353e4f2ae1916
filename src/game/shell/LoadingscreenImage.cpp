/*
 * Advances through the loading pictures on a timer and wraps around at the end; with no pictures
 * it warns once and keeps its index.
 */
#include "game/shell/LoadingscreenImage.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace tv {

void LoadingscreenImage::OnFrame() {
  timer += time().deltaTime();
  if (timer < changeInterval) return;
  if (loadingSprites.empty()) {
    if (!warned_) log().Warningf("LoadingscreenImage on {}: no loading pictures", gameObject()->name());
    warned_ = true;
    timer = 0;
    return;
  }
  currentIndex = (currentIndex + 1) % int(loadingSprites.size());
  // The remainder of a negative index is negative: -5 with 3 pictures gives -4 % 3 = -1, which
  // must not reach the list.
  if (currentIndex < 0) currentIndex = 0;
  if (loadingImage) loadingImage->sprite = loadingSprites[currentIndex];
  timer = 0;
}

}  // namespace tv
