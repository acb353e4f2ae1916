#pragma once
// Component fields by name: what scene files set, what the scene writer saves and what the
// script driver's set-field / expect-field read and write. A component registers its
// scene-set members in RegisterOperations() beside its operations:
//
//   void Gameplay_Handler::RegisterOperations() {
//     Field("MissionTimer", &Gameplay_Handler::MissionTimer);
//     Field("pausePanel", &Gameplay_Handler::pausePanel);   // Ref<GameObject>
//     Op("PauseBtn", &Gameplay_Handler::PauseBtn);
//   }
//
// Supported member types: int, float, bool, std::string, glm::vec2/3/4, glm::quat, enums
// (read and written as their integer value), Ref<GameObject>, Ref<Transform>, Ref<AnyComponent>,
// wrappers of one of these (FieldSlot::written), and std::vector of any of these; an Event member (a button's onClick) registers too, set by
// scene files as a list of bindings and shown to scripts as "Object:Class.Operation" items. The templates that register them are in FieldsDetail.h,
// which GameObject.h includes (they need complete object types). The registry records the member's address in this instance
// and how to read and write it; the conversions live in one place (Fields.cpp, and the scene
// loader for JSON), so components stay plain structs with member initialisers as defaults.
#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Ref.h"

namespace tv {

class GameObject;
class Transform;
class Component;

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Vec4, Quat, Enum, ObjectRef, ComponentRef, List, Event };

// How to reach one value of a field (the field itself, or one element of a list field).
struct FieldSlot {
  FieldKind kind = FieldKind::Int;
  std::size_t enumSize = 0;                    // Enum: bytes of the underlying integer
  const std::type_info* refType = nullptr;     // ComponentRef: the referenced class
  // Refs: read the target, assign a target (null clears), and find the referenced kind on an object.
  Object* (*readRef)(const void* address) = nullptr;
  void (*assignRef)(void* address, Object* target) = nullptr;
  Object* (*fromObject)(GameObject* object) = nullptr;  // the component (or the object) a path names
  // A member that wraps its value (declares `using FieldValue = T` and `static void
  // FieldWritten(void*)`, holding only the value) is read and written as that value; this runs
  // after each write so the wrapper notes the change.
  void (*written)(void* address) = nullptr;
};

struct FieldInfo {
  std::string name;
  void* address = nullptr;  // the member inside this component instance
  FieldSlot slot;           // List: describes an element
  bool list = false;
  // List fields: element count, resize, element address.
  std::size_t (*listSize)(const void* address) = nullptr;
  void (*listResize)(void* address, std::size_t n) = nullptr;
  void* (*listAt)(void* address, std::size_t i) = nullptr;

  FieldKind kind() const { return list ? FieldKind::List : slot.kind; }
  // "int", "float", "bool", "string", "vec3", "enum", "Ref<GameObject>", "Ref<Button>", "list<float>" ...
  std::string TypeName() const;
};

// Resolves a reference written in a scene file or a script (a path or a name) to an object.
using FieldResolver = std::function<GameObject*(std::string_view pathOrName)>;

// Text forms shared by the script driver and error messages: numbers as numbers, booleans as
// true/false, vectors as "x y z", references by the referenced object's name ("none" when null),
// lists as their elements joined by ", ".
std::string SlotToText(const FieldSlot& slot, const void* address);
std::string FieldToText(const FieldInfo& field);
// Sets a non-list field (or one slot) from text; "none" clears a reference. Returns an error
// message on failure (the value is unchanged then), nullopt on success.
std::optional<std::string> SetSlotFromText(const FieldSlot& slot, void* address, std::string_view text,
                                           const FieldResolver& resolve);
std::optional<std::string> SetFieldFromText(FieldInfo& field, std::string_view text, const FieldResolver& resolve);
// Compares a field with the text a script expects, numbers as numbers (within 1e-4).
bool FieldEqualsText(const FieldInfo& field, std::string_view expected);

class Fields {
 public:
  FieldInfo* Find(std::string_view name) {
    for (auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  const FieldInfo* Find(std::string_view name) const { return const_cast<Fields*>(this)->Find(name); }
  const std::vector<FieldInfo>& all() const { return fields_; }
  std::vector<FieldInfo>& all() { return fields_; }
  void Put(FieldInfo f) {
    for (auto& o : fields_)
      if (o.name == f.name) { o = std::move(f); return; }
    fields_.push_back(std::move(f));
  }
  void Clear() { fields_.clear(); }

 private:
  std::vector<FieldInfo> fields_;
};


}  // namespace tv
