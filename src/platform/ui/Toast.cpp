/*
 * Show replaces the current message and its deadline, without a queue; OnFrame empties the text
 * once the deadline is reached.
 */
#include "platform/ui/Toast.h"

#include "platform/core/Time.h"

namespace tv {

void Toast::Show(std::string_view message, float seconds) {
  message_ = std::string(message);
  hideAt_ = time().realtimeSinceStartup() + seconds;
}

void Toast::OnFrame() {
  if (!message_.empty() && time().realtimeSinceStartup() >= hideAt_) message_.clear();
}

}  // namespace tv
