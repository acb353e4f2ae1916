#pragma once
// The spoiler and skooper pickers' shared step: show the picked part of a family. The part
// previewed before it is hidden first, since a car carries one part of each family.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace tv::garage {

inline bool PreviewAddOn(Component& picker, const std::vector<Ref<GameObject>>& parts, int index) {
  if (index < 0 || index >= int(parts.size()) || !parts[index]) {
    picker.log().Warningf("{}: part {} is not among the {} parts of the car", picker.ClassName(), index, parts.size());
    return false;
  }
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i]) parts[i]->SetActive(int(i) == index);
  return true;
}

}  // namespace tv::garage
