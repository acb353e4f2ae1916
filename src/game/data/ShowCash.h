#pragma once
// Shows the garage's balance copies while the garage customisation screen exists; otherwise
// leaves its labels alone.
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace tv {

class ShowCash : public Component {
 public:
  Ref<Text> cash_txt;
  Ref<Text> diamond_txt;

  void OnFrame() override;
  void RegisterOperations() override {
    Field("cash_txt", &ShowCash::cash_txt);
    Field("diamond_txt", &ShowCash::diamond_txt);
  }
};

}  // namespace tv
