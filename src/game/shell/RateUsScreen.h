#pragma once
// The star-rating screen: five stars; four or five open the rating page, fewer just close.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace tv {

class RateUsScreen : public Component {
 public:
  int rateStars = 0;
  std::string RateUS;  // the rating page (a setting)
  Ref<GameObject> rateUsPanel;
  Ref<Button> okayButton;
  std::vector<Ref<GameObject>> starsImages;  // index 0 = one star

  inline static Ref<RateUsScreen> instance;  // the first one that wakes

  void OnCreate() override {
    if (!instance) SetInstance(instance);
  }
  void RegisterOperations() override;

  void ShowRateUs();
  void RateStar(int id);
  void RateUsOpenLink();
  void HidePanel();

 private:
  void ClearStars();
  void CountClose();
  int okayListener_ = 0;
};

}  // namespace tv
