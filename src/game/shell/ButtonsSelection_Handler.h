#pragma once
// Holds the selected and unselected colours of the garage's item buttons; nothing reads them yet.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tv {

class ButtonsSelection_Handler : public Component {
 public:
  glm::vec4 Selected{0, 1, 0, 1};
  glm::vec4 NotSelected{1, 1, 1, 1};
  std::vector<Ref<Image>> RimsBtn_image;
  std::vector<Ref<Text>> TiresBtn_text;
  std::vector<Ref<Image>> SkoopersBtn_image;
  std::vector<Ref<Image>> SpoilerBtn_image;

  inline static Ref<ButtonsSelection_Handler> instance;
  void OnStart() override { SetInstance(instance); }
};

}  // namespace tv
