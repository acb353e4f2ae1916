/*
 * Builds a Java plug-in object from the current activity and the owner's object name, turning
 * failures into a logged error and a null result.
 */
#include "game/ads/NativePlugin.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tv::native_plugin {

std::unique_ptr<interop::AndroidJavaObject> Make(Component& owner, const char* className) {
  interop::JavaRuntime* rt = owner.engine().Get<interop::JavaRuntime>();
  try {
    // Throwing here sends a missing runtime through the same catch as a Java failure, so callers
    // have just one outcome to test: null.
    if (!rt) throw interop::JavaException("no Java runtime");
    interop::AndroidJavaClass player(*rt, interop::kPlayerClass);
    interop::JavaValue activity = player.GetStatic("currentActivity");
    return std::make_unique<interop::AndroidJavaObject>(*rt, className, activity, owner.gameObject()->name());
  } catch (const std::exception& e) {
    owner.log().Errorf("Native ad bridge: {} could not be made ({})", className, e.what());
    return nullptr;
  }
}

}  // namespace tv::native_plugin
