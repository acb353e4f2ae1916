#pragma once
// Stands in the driving scenes until their controllers exist: says which mode and level the
// scene was started with (from the keys the menu stored) and offers the way home.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace tv::content {

class DrivingPlaceholder : public Component {
 public:
  Ref<Text> ModeText;
  Ref<Text> LevelText;

  void OnStart() override;
  void RegisterOperations() override { Op("HomeBtn", &DrivingPlaceholder::HomeBtn); }
  void HomeBtn();
};

}  // namespace tv::content
