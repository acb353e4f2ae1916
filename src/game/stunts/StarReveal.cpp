/*
 * Hides the stars, then lights them one by one; a count requested while the component is inactive
 * waits in pending_ until OnEnable.
 */
#include "game/stunts/StarReveal.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace tv {

void StarReveal::RegisterOperations() {
  Field("Stars", &StarReveal::Stars);
  Field("delay", &StarReveal::delay);
  Op("Show", &StarReveal::Show);
}

void StarReveal::Show(int count) {
  pending_ = std::clamp(count, 0, int(Stars.size()));
  shown = 0;
  for (auto& s : Stars)
    if (GameObject* o = s.get()) o->SetActive(false);
  if (isActiveAndEnabled()) {
    // An earlier reveal still running would otherwise light stars alongside the new one.
    StopAllCoroutines();
    StartCoroutine(Reveal(pending_));
    pending_ = -1;
  }
}

void StarReveal::OnEnable() {
  // -1 means nothing is waiting, so enabling again does not repeat a reveal.
  if (pending_ < 0) return;
  StartCoroutine(Reveal(pending_));
  pending_ = -1;
}

Task StarReveal::Reveal(int count) {
  for (int i = 0; i < count; ++i) {
    co_await WaitRealSeconds(delay);
    if (GameObject* o = Stars[i].get()) o->SetActive(true);
    shown = i + 1;
  }
}

}  // namespace tv
