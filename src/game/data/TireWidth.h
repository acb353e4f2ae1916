#pragma once
// On every rim model: the rim object inside the wheel and one tyre object per width step, of
// which exactly one is shown.
#include <vector>

#include "platform/core/GameObject.h"

namespace tv {

class TireWidth : public Component {
 public:
  Ref<GameObject> Rim;
  std::vector<Ref<GameObject>> Width;
  int tireWidth_index = 0;

  // Shows the tyre of the current step: the garage's pending step while a Data_Handler exists,
  // else the current record's saved width.
  void ShowTireWidth();
  void RegisterOperations() override { Op("ShowTireWidth", &TireWidth::ShowTireWidth); }
};

}  // namespace tv
