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
// wrappers of one of these (FieldSlot::written), assets by their path under assets/ (a
// std::shared_ptr<AudioClip> is "sounds/horn.wav"; see AssetField below), and std::vector of any
// of these; an Event member (a button's onClick)
// registers too, set by scene files as a list of bindings and shown to scripts as "Object:Class.Operation" items. The templates that register them are in FieldsDetail.h,
// which GameObject.h includes (they need complete object types). The registry records the member's address in this instance
// and how to read and write it; the conversions live in one place (Fields.cpp, and the scene
// loader for JSON), so components stay plain structs with member initialisers as defaults.
#include <cstddef>
#include <filesystem>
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
class Log;

enum class FieldKind { Int, Float, Bool, String, Vec2, Vec3, Vec4, Quat, Enum, ObjectRef, ComponentRef, Asset, List, Event };

// Where an asset field loads its file from, and what its warnings name.
struct AssetContext {
  std::filesystem::path root;  // the assets folder
  Log* log = nullptr;
  std::string where;           // "Props/Gate AudioSource.clip"
};

// What an asset field holds, as the registry sees it.
struct AssetState {
  bool null = true;
  std::string path;  // "sounds/horn.wav"; empty for an asset made in code
  std::string name;  // for messages about an asset made in code
};

// An asset member type plugs in by specialising AssetField (the audio layer does it for
// std::shared_ptr<AudioClip>, so the core needs no audio type):
//   static constexpr const char* kTypeName = "AudioClip", *kExtension = ".wav";
//   static AssetState Read(const M&);
//   static void Assign(M&, const std::string& path, const AssetContext&);  // "" clears
// Assign never fails: a missing or broken file is a warning naming the file and ctx.where, and
// a stand-in that keeps the path (so a scene written back still names its file).
template <class M>
struct AssetField {
  static constexpr bool kDefined = false;
};

// A path an asset field accepts: relative to the assets folder, inside it, with the type's
// extension. The error message, or nullopt when it is one.
std::optional<std::string> CheckAssetPath(std::string_view path, std::string_view extension);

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
  // Assets: the type's name and file extension, read and assign (see AssetField).
  const char* assetType = nullptr;
  const char* assetExtension = nullptr;
  AssetState (*readAsset)(const void* address) = nullptr;
  void (*assignAsset)(void* address, const std::string& path, const AssetContext& context) = nullptr;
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
// assets by their path ("none" when null, "<made in code: NAME>" without a file), lists as their
// elements joined by ", ".
std::string SlotToText(const FieldSlot& slot, const void* address);
std::string FieldToText(const FieldInfo& field);
// Sets a non-list field (or one slot) from text; "none" clears a reference or an asset. Returns an
// error message on failure (the value is unchanged then), nullopt on success. Asset fields load
// through `assets` (without it they refuse a path).
std::optional<std::string> SetSlotFromText(const FieldSlot& slot, void* address, std::string_view text,
                                           const FieldResolver& resolve, const AssetContext* assets = nullptr);
std::optional<std::string> SetFieldFromText(FieldInfo& field, std::string_view text, const FieldResolver& resolve,
                                            const AssetContext* assets = nullptr);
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
