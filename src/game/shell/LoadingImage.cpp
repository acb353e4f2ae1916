/*
 * Lights the dots one by one from a coroutine, two per second, and hides the whole row once the
 * last has had its turn.
 */
#include "game/shell/LoadingImage.h"

namespace tv {

void LoadingImage::OnStart() {
  // Animate indexes the row from 0, so it must not start on an empty one.
  if (Dots.empty()) return;
  HideAll();
  StartCoroutine(Animate());
}

void LoadingImage::HideAll() {
  for (auto& d : Dots)
    if (d) d->SetActive(false);
}

Task LoadingImage::Animate() {
  size_t next = 0;
  while (true) {
    if (next == Dots.size()) {
      HideAll();
      next = 0;
    }
    if (Dots[next]) Dots[next]->SetActive(true);
    ++next;
    co_await WaitSeconds(0.5f);
  }
}

}  // namespace tv
