#pragma once
// Component classes by name, for scene files: "class": "Manu_Handler" creates a Manu_Handler.
// The app fills one table at start and provides it as an engine service
// (engine.Provide<ComponentTypes>(&types)); the scene loader reads it from there.
//
// Each library registers its own classes in a plain function the app calls, e.g.
//
//   void RegisterGarageComponents(ComponentTypes& types) {
//     types.Add<Manu_Handler>();
//     types.Add<CameraRotate>();
//   }
//
// A function, not a static registration object: the linker drops unreferenced objects of a
// static library, and the class would silently be missing from every scene file.
#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"

namespace tv {

class ComponentTypes {
 public:
  using Factory = Component* (*)(GameObject&);

  // Registers T under its class name as Component::ClassName() gives it ("tv::game::Splash" -> "Splash").
  template <class T>
  void Add() {
    static_assert(std::is_base_of_v<Component, T>, "components derive from tv::Component");
    factories_[ShortName(typeid(T))] = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
  }

  bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }
  // Adds a new component of that class to the object; null when the class is unknown.
  Component* Create(GameObject& object, std::string_view name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second(object);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& [name, f] : factories_) out.push_back(name);
    return out;
  }

  static std::string ShortName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && d ? d : type.name();
    std::free(d);
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
  }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

// The engine's own components that scene files may name (UI widgets, tweens, image effects).
void RegisterPlatformComponents(ComponentTypes& types);

}  // namespace tv
