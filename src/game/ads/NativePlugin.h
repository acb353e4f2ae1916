#pragma once
// What the three native ad controllers share: making their plug-in object at start (the host
// activity and the receiving object's name) and calling it by method name. A plug-in that is
// missing or throws leaves the controller inert; a failing call is a warning.
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/interop/JavaInterop.h"

namespace tv {

class Component;

namespace native_plugin {

// The plug-in object, or none (logged) when it cannot be made.
std::unique_ptr<interop::AndroidJavaObject> Make(Component& owner, const char* className);

template <class... A>
void Call(Log& log, interop::AndroidJavaObject* plugin, const char* method, A&&... args) {
  if (!plugin) return;
  try {
    plugin->Call(method, std::forward<A>(args)...);
  } catch (const std::exception& e) {
    log.Warningf("Native ad bridge: {} failed ({})", method, e.what());
  }
}

}  // namespace native_plugin
}  // namespace tv
