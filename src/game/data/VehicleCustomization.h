#pragma once
// A car model's add-on parts, by item index; all hidden unless applied.
#include <vector>

#include "platform/core/GameObject.h"

namespace tv {

class VehicleCustomization : public Component {
 public:
  std::vector<Ref<GameObject>> Spoilers;
  std::vector<Ref<GameObject>> Skoopers;
};

}  // namespace tv
