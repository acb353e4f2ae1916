#pragma once
// Java interop as the game sees it on a phone: construct a class by its Java name, call its
// static and instance methods by name with plain arguments, and receive the plug-ins' reports as
// messages (handler name, one text) to a named scene object. Here the classes are desktop
// plug-ins written in C++ and registered under their Java names; an unknown class or method
// throws JavaException, where a missing plug-in would.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tv {
class Engine;
}

namespace tv::interop {

class JavaInstance;
using JavaValue = std::variant<std::monostate, bool, int, float, std::string, std::shared_ptr<JavaInstance>>;
using JavaArgs = std::vector<JavaValue>;

class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object of a plug-in class.
class JavaInstance {
 public:
  virtual ~JavaInstance() = default;
  // Throws JavaException for a method the class does not have.
  virtual JavaValue Call(const std::string& method, const JavaArgs& args) = 0;
};

class JavaRuntime {
 public:
  explicit JavaRuntime(Engine& engine) : engine_(engine) {}

  using Factory = std::function<std::shared_ptr<JavaInstance>(const JavaArgs&)>;
  using StaticMethod = std::function<JavaValue(const JavaArgs&)>;
  void RegisterClass(const std::string& className, Factory factory);
  void RegisterStatic(const std::string& className, const std::string& method, StaticMethod fn);
  void RegisterStaticField(const std::string& className, const std::string& field, JavaValue value);
  bool HasClass(const std::string& className) const;

  std::shared_ptr<JavaInstance> Construct(const std::string& className, const JavaArgs& args) const;
  JavaValue CallStatic(const std::string& className, const std::string& method, const JavaArgs& args) const;
  JavaValue GetStatic(const std::string& className, const std::string& field) const;

  // A plug-in's report to a scene object (any thread): delivered on the main thread in the next
  // frame's queue phase. A name that finds no object, or a handler that does not take the text,
  // is a warning and nothing else.
  void SendMessage(const std::string& objectName, const std::string& method, const std::string& message);

  Engine& engine() { return engine_; }

 private:
  Engine& engine_;
  std::map<std::string, Factory> classes_;
  std::map<std::string, StaticMethod> statics_;  // "class#method"
  std::map<std::string, JavaValue> fields_;      // "class#field"
};

// The handle the game keeps: an instance made by class name.
class AndroidJavaObject {
 public:
  template <class... A>
  AndroidJavaObject(JavaRuntime& rt, const std::string& className, A&&... args)
      : instance_(rt.Construct(className, JavaArgs{JavaValue(std::forward<A>(args))...})) {}
  explicit AndroidJavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}

  template <class... A>
  void Call(const std::string& method, A&&... args) {
    instance_->Call(method, JavaArgs{JavaValue(std::forward<A>(args))...});
  }
  std::shared_ptr<JavaInstance> instance() const { return instance_; }

 private:
  std::shared_ptr<JavaInstance> instance_;
};

class AndroidJavaClass {
 public:
  AndroidJavaClass(JavaRuntime& rt, std::string className);  // throws for an unknown class
  template <class... A>
  JavaValue CallStatic(const std::string& method, A&&... args) {
    return rt_.CallStatic(className_, method, JavaArgs{JavaValue(std::forward<A>(args))...});
  }
  JavaValue GetStatic(const std::string& field) const { return rt_.GetStatic(className_, field); }

 private:
  JavaRuntime& rt_;
  std::string className_;
};

// Argument checks for plug-ins: the argument at `i` as T, or a JavaException naming the problem.
template <class T>
const T& Arg(const JavaArgs& args, size_t i, const char* method) {
  if (i >= args.size() || !std::holds_alternative<T>(args[i]))
    throw JavaException(std::string(method) + ": argument " + std::to_string(i + 1) + " is missing or of the wrong type");
  return std::get<T>(args[i]);
}

// The player class through which the game gets the host activity.
inline constexpr const char* kPlayerClass = "com.torqueville.app.GamePlayer";

}  // namespace tv::interop
