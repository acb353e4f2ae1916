#pragma once
// The scene object the phone's native side talks to. The desktop has no native side, so a request
// is only written to the debug log.
#include <string>

#include "platform/core/Component.h"

namespace tv::interop {

class NativeReceiver : public Component {
 public:
  void RegisterOperations() override { Op("SendRequest", &NativeReceiver::SendRequest); }

  void SendRequest(std::string request) { log().Info("Call from setting_ " + request); }
};

}  // namespace tv::interop
