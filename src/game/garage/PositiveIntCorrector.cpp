/*
 * Strips everything but 0 to 9 from an input field, once at start and again on each change the
 * field reports, and tracks where the caret belongs.
 */
#include "game/garage/PositiveIntCorrector.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tv {

void PositiveIntCorrector::RegisterOperations() {
  Field("inputField", &PositiveIntCorrector::inputField);
  Op("ValidateInput", &PositiveIntCorrector::ValidateInput);
}

void PositiveIntCorrector::OnStart() {
  if (!inputField) inputField = GetComponent<InputField>();
  if (!inputField) {
    log().Warning("PositiveIntCorrector: no input field");
    return;
  }
  listener_ = inputField->onValueChanged.AddListener([this](const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) ValidateInput(*s);
  });
  caretPosition = int(inputField->text().size());
  ValidateInput(inputField->text());
}

void PositiveIntCorrector::OnDestroy() {
  if (inputField && listener_) inputField->onValueChanged.RemoveListener(listener_);
}

void PositiveIntCorrector::ValidateInput(std::string_view text) {
  if (!inputField) return;
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits == inputField->text()) return;
  int remembered = caretPosition;
  // Written without notifying, so the correction does not re-enter the listener. "a4b2" with the
  // caret at 4 becomes "42", and min(4, 2) puts the caret at 2, never past the end.
  inputField->SetTextWithoutNotify(digits);
  caretPosition = std::min(remembered, int(digits.size()));
}

}  // namespace tv
