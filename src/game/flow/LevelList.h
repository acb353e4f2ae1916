#pragma once
// A mode's level list as the menu sees it: the menu gates modes on how many levels there are,
// without depending on the mode that owns the list.
#include "platform/core/Component.h"

namespace tv {

class LevelList : public Component {
 public:
  virtual int LevelCount() const = 0;
};

}  // namespace tv
