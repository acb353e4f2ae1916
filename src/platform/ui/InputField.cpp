/*
 * Edits one line of UTF-8 text by whole code points. Focus opens the field for typing; TypeText
 * and Backspace change the end of the text and report it, and EndEdit closes the edit with the
 * final text. Without focus these three do nothing.
 */
#include "platform/ui/InputField.h"

#include <cctype>

namespace tv {

std::string InputField::Filter(std::string t) const {
  std::string out;
  int points = 0;
  for (size_t i = 0; i < t.size();) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    // The lead byte gives the sequence length; a byte that cannot lead counts as one.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > t.size()) break;  // a cut-off sequence at the end is dropped
    // A minus is kept only before any other kept character: "-5" stays, while "1-5" becomes "15".
    if (contentType == ContentType::IntegerNumber && !(std::isdigit(c) || (c == '-' && out.empty()))) {
      i += len;
      continue;
    }
    if (c < 0x20) {  // control characters never enter a one-line field
      i += len;
      continue;
    }
    if (characterLimit > 0 && points >= characterLimit) break;
    out.append(t, i, len);
    ++points;
    i += len;
  }
  return out;
}

}  // namespace tv

namespace tv {

void InputField::Focus() {
  if (interactable && isActiveAndEnabled()) focused_ = true;
}

void InputField::TypeText(std::string_view typed) {
  if (!focused_) return;
  // The joined text is filtered, so the limit counts what was already there; if nothing typed
  // survives, no event fires.
  std::string next = Filter(text_ + std::string(typed));
  if (next == text_) return;
  text_ = std::move(next);
  onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;  // start of the last code point
  text_.erase(i);
  onValueChanged.Invoke(text_);
}

void InputField::EndEdit() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text_);
}

}  // namespace tv
