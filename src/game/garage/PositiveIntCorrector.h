#pragma once
// Keeps only the decimal digits of a text input (the age field), as the player types.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/ui/InputField.h"

namespace tv {

class PositiveIntCorrector : public Component {
 public:
  Ref<InputField> inputField;

  void OnStart() override;
  void OnDestroy() override;
  void RegisterOperations() override;

  void ValidateInput(std::string_view text);
  // Where the caret stands after the last correction (the input field keeps no caret itself).
  int caretPosition = 0;

 private:
  int listener_ = 0;
};

}  // namespace tv
