#pragma once
// The video-unlock button of a level list (stunts, parking): shown on the first locked level
// only, and carrying the list's ad request once however often the list is refreshed.
#include <functional>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace tv {

class LevelUnlockButton {
 public:
  // Hides every level's unlock button, then shows the one of level `next` (if there is such a
  // level and it has a button) with `onPress` as its listener.
  template <class Mission>
  void Show(std::vector<Mission>& missions, int next, const std::function<void()>& onPress) {
    for (auto& m : missions)
      if (m.rewardedLevelBtn) m.rewardedLevelBtn->gameObject()->SetActive(false);
    if (next < 0 || next >= int(missions.size()) || !missions[next].rewardedLevelBtn) return;
    Button* b = missions[next].rewardedLevelBtn.get();
    b->gameObject()->SetActive(true);
    if (listened_ == b) return;  // a refresh must not stack a second ad request on the button
    if (Button* old = listened_.get()) old->onClick.RemoveListener(listenerId_);
    listenerId_ = b->onClick.AddListener(onPress);
    listened_ = b;
  }

 private:
  Ref<Button> listened_;
  int listenerId_ = 0;
};

}  // namespace tv
