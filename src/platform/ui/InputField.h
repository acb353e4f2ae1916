#pragma once
// A one-line text input. SetTextFromUser is what typing and the script driver's `type` do.
#include <string>

#include "platform/core/Component.h"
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

  const std::string& text() const { return text_; }
  void SetTextWithoutNotify(std::string t) { text_ = Filter(std::move(t)); }
  // Filters by content type and limit, then fires onValueChanged and onEndEdit.
  void SetTextFromUser(std::string t) {
    text_ = Filter(std::move(t));
    onValueChanged.Invoke(text_);
    onEndEdit.Invoke(text_);
  }

 private:
  std::string Filter(std::string t) const;
  std::string text_;
};

}  // namespace tv
