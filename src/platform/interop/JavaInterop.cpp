/*
 * Keeps a registry of plug-in classes under their Java names and answers constructor calls, static
 * calls and static field reads by looking those names up. Statics and fields live in flat maps
 * keyed "class#member", while the class map decides whether a class exists at all, so an unknown
 * class and an unknown member raise different exceptions. Messages travel the other way: they are
 * queued on the engine's main thread and matched to a scene object only when the queued task runs.
 */
#include "platform/interop/JavaInterop.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace tv::interop {

// Registering a name again replaces its factory but keeps the statics and fields already stored
// under it.
void JavaRuntime::RegisterClass(const std::string& className, Factory factory) { classes_[className] = std::move(factory); }

void JavaRuntime::RegisterStatic(const std::string& className, const std::string& method, StaticMethod fn) {
  // An existing factory is left alone. Otherwise the null entry makes the class known to HasClass
  // while Construct still refuses it, so statics and the factory can be registered in either
  // order.
  classes_.try_emplace(className, nullptr);
  statics_[className + "#" + method] = std::move(fn);
}

void JavaRuntime::RegisterStaticField(const std::string& className, const std::string& field, JavaValue value) {
  classes_.try_emplace(className, nullptr);
  fields_[className + "#" + field] = std::move(value);
}

bool JavaRuntime::HasClass(const std::string& className) const { return classes_.count(className) > 0; }

std::shared_ptr<JavaInstance> JavaRuntime::Construct(const std::string& className, const JavaArgs& args) const {
  auto it = classes_.find(className);
  if (it == classes_.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
  if (!it->second) throw JavaException("java.lang.InstantiationException: " + className + " has no public constructor");
  return it->second(args);
}

JavaValue JavaRuntime::CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) const {
  if (!HasClass(className)) throw JavaException("java.lang.ClassNotFoundException: " + className);
  auto it = statics_.find(className + "#" + method);
  if (it == statics_.end()) throw JavaException("java.lang.NoSuchMethodError: " + className + "." + method);
  return it->second(args);
}

JavaValue JavaRuntime::GetStatic(const std::string& className, const std::string& field) const {
  if (!HasClass(className)) throw JavaException("java.lang.ClassNotFoundException: " + className);
  auto it = fields_.find(className + "#" + field);
  if (it == fields_.end()) throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
  return it->second;
}

void JavaRuntime::SendMessage(const std::string& objectName, const std::string& method, const std::string& message) {
  Engine& engine = engine_;
  // The strings are copied into the task because it runs after this call has returned. The engine
  // is held by reference and must outlive its queue.
  engine.mainThread().Post([&engine, objectName, method, message] {
    GameObject* target = objectName.empty() ? nullptr : engine.world().Find(objectName);
    if (!target) {
      engine.log().Warningf("Interop: the message {} is for an object named '{}', and there is none", method, objectName);
      return;
    }
    if (!target->SendMessage(method, Value{message}))
      engine.log().Warningf("Interop: the object '{}' has no handler {} for the message", objectName, method);
  });
}

AndroidJavaClass::AndroidJavaClass(JavaRuntime& rt, std::string className) : rt_(rt), className_(std::move(className)) {
  if (!rt_.HasClass(className_)) throw JavaException("java.lang.ClassNotFoundException: " + className_);
}

}  // namespace tv::interop
