/*
 * Picks one of the two strings each time it runs and writes the label only when it differs; with
 * no Input or an empty touchText, mouseText is used.
 */
#include "platform/ui/PointerHint.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tv {

void PointerHint::Show() {
  Text* text = label.get();
  if (!text) return;
  const Input* input = engine().Get<Input>();
  const std::string& wanted = input && input->touchInput() && !touchText.empty() ? touchText : mouseText;
  if (text->text != wanted) text->text = wanted;
}

}  // namespace tv
