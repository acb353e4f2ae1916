/*
 * OnEnable starts a coroutine that deactivates the component's own object once the wait ends.
 */
#include "game/ads/adLoadingCanvas.h"

#include "platform/core/GameObject.h"

namespace tv {

void adLoadingCanvas::OnEnable() { StartCoroutine(HideLater()); }

Task adLoadingCanvas::HideLater() {
  co_await WaitRealSeconds(2.5f);
  gameObject()->SetActive(false);
}

}  // namespace tv
