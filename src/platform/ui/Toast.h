#pragma once
// A one-line message shown over everything for a few seconds of real time (pausing the game
// does not keep it up). Put it on an object under a canvas; it draws as a dark band with text.
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace tv {

class Toast : public Component {
 public:
  int fontSize = 28;

  void Show(std::string_view message, float seconds = 2);
  bool visible() const { return !message_.empty(); }
  const std::string& message() const { return message_; }

  void OnFrame() override;

 private:
  std::string message_;
  double hideAt_ = 0;
};

}  // namespace tv
