#pragma once
// A one-line text input. SetTextFromUser is what typing and the script driver's `type` do.
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Event.h"

namespace tv {

class InputField : public Component {
 public:
  enum class ContentType { Standard, IntegerNumber, Name };

  int characterLimit = 0;  // 0: no limit (counted in UTF-8 code points)
  ContentType contentType = ContentType::Standard;
  bool interactable = true;
  Event onValueChanged;  // value: the text
  Event onEndEdit;       // value: the text

  std::string placeholder;  // shown greyed while the text is empty
  int fontSize = 24;

  const std::string& text() const { return text_; }
  void SetTextWithoutNotify(std::string t) { text_ = Filter(std::move(t)); }
  // Filters by content type and limit, then fires onValueChanged and onEndEdit.
  void SetTextFromUser(std::string t) {
    text_ = Filter(std::move(t));
    onValueChanged.Invoke(text_);
    onEndEdit.Invoke(text_);
  }

  // Keyboard editing while focused: typed text goes in at the caret (end of the text),
  // Backspace removes one code point, Enter or losing focus ends the edit.
  void Focus();
  void TypeText(std::string_view typed);
  void Backspace();
  void EndEdit();  // fires onEndEdit and drops focus
  bool isFocused() const { return focused_; }
  size_t caretPosition() const { return text_.size(); }  // bytes; the caret sits at the end

  void RegisterOperations() override {
    Field("characterLimit", &InputField::characterLimit);
    Field("contentType", &InputField::contentType);
    Field("interactable", &InputField::interactable);
    Field("text", &InputField::text_);
    Field("placeholder", &InputField::placeholder);
    Field("fontSize", &InputField::fontSize);
    Field("onValueChanged", &InputField::onValueChanged);
    Field("onEndEdit", &InputField::onEndEdit);
  }

 private:
  bool focused_ = false;
  std::string Filter(std::string t) const;
  std::string text_;
};

}  // namespace tv
