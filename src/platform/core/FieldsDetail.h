/*
 * Builds the registry entry for a component member from its C++ type, at compile time.
 * Component::Field takes a member pointer, MakeField turns it into a FieldInfo holding the
 * member's address in this instance, and SlotFor picks the kind and the access functions for the
 * value or the list element. Later code needs only those function pointers and no type.
 * GameObject.h and this header include each other; the include guard and the include at the end of
 * GameObject.h make either order work.
 */
#pragma once
// Templates behind Component::Field (see Fields.h). Included at the end of GameObject.h, where
// GameObject and Transform are complete.
#include <type_traits>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace tv {
namespace fields_detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T, class = void> struct IsAsset : std::false_type {};
// Chosen only where an AssetField specialisation sets kDefined to true; the primary template's
// false leaves a type out.
template <class T> struct IsAsset<T, std::enable_if_t<AssetField<T>::kDefined>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };

// Satisfied by a type that names its FieldValue and has a FieldWritten callable with an untyped
// address.
template <class M>
concept WrappedValue = requires(void* a) {
  typename M::FieldValue;
  M::FieldWritten(a);
};

template <class M>
FieldSlot SlotFor() {
  FieldSlot s;
  if constexpr (WrappedValue<M>) {
    using V = typename M::FieldValue;
    // The wrapper's own address is used as the address of its value, so the value must sit at its
    // start and fill it.
    static_assert(sizeof(M) == sizeof(V) && std::is_standard_layout_v<M>, "a wrapper field holds its value only");
    // The inner type decides how the value is read and written; the wrapper only adds its
    // callback.
    s = SlotFor<V>();
    s.written = &M::FieldWritten;
  } else if constexpr (std::is_same_v<M, int>) s.kind = FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>) s.kind = FieldKind::Float;
  else if constexpr (std::is_same_v<M, bool>) s.kind = FieldKind::Bool;
  else if constexpr (std::is_same_v<M, std::string>) s.kind = FieldKind::String;
  else if constexpr (std::is_same_v<M, glm::vec2>) s.kind = FieldKind::Vec2;
  else if constexpr (std::is_same_v<M, glm::vec3>) s.kind = FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, glm::vec4>) s.kind = FieldKind::Vec4;
  else if constexpr (std::is_same_v<M, glm::quat>) s.kind = FieldKind::Quat;
  else if constexpr (std::is_same_v<M, Event>) s.kind = FieldKind::Event;
  else if constexpr (IsAsset<M>::value) {
    s.kind = FieldKind::Asset;
    s.assetType = AssetField<M>::kTypeName;
    s.assetExtension = AssetField<M>::kExtension;
    // These lambdas capture nothing, so they convert to the plain function pointers a slot stores;
    // M is baked into each one.
    s.readAsset = [](const void* a) { return AssetField<M>::Read(*static_cast<const M*>(a)); };
    s.assignAsset = [](void* a, const std::string& path, const AssetContext& c) { AssetField<M>::Assign(*static_cast<M*>(a), path, c); };
  }
  else if constexpr (std::is_enum_v<M>) {
    static_assert(sizeof(M) <= sizeof(long long), "enum fields are integers");
    s.kind = FieldKind::Enum;
    s.enumSize = sizeof(M);
  } else if constexpr (IsRef<M>::value) {
    using T = typename IsRef<M>::Target;
    s.readRef = [](const void* a) -> Object* { return static_cast<const Ref<T>*>(a)->object(); };
    // An object of the wrong type leaves the reference null rather than pointing at something that
    // is not a T.
    s.assignRef = [](void* a, Object* o) { *static_cast<Ref<T>*>(a) = o ? dynamic_cast<T*>(o) : nullptr; };
    if constexpr (std::is_same_v<T, GameObject>) {
      s.kind = FieldKind::ObjectRef;
      s.fromObject = [](GameObject* g) -> Object* { return g; };
    } else {
      static_assert(std::is_base_of_v<Component, T>, "references are to objects or components");
      s.kind = FieldKind::ComponentRef;
      s.refType = &typeid(T);
      s.fromObject = [](GameObject* g) -> Object* {
        // A Transform comes from the pointer the object keeps; other components are searched for
        // by type.
        if constexpr (std::is_same_v<T, Transform>) return g ? g->transform() : nullptr;
        else return g ? g->GetComponent<T>() : nullptr;
      };
    }
  } else {
    // The condition depends on M, so it fires only when an unsupported type is actually
    // registered, not whenever the header is read.
    static_assert(sizeof(M) == 0, "field types: int, float, bool, string, glm vectors, quat, enums, Refs, assets, Events, vectors of these");
  }
  return s;
}

template <class M>
FieldInfo MakeField(std::string name, M* member) {
  FieldInfo f;
  f.name = std::move(name);
  f.address = member;
  // std::vector<bool> packs its elements into bits, so listAt could give no address for one; it
  // goes to SlotFor and is rejected there. A vector of vectors is rejected the same way, through
  // its element type.
  if constexpr (IsVector<M>::value && !std::is_same_v<M, std::vector<bool>>) {
    using E = typename IsVector<M>::Elem;
    f.list = true;
    f.slot = SlotFor<E>();
    f.listSize = [](const void* a) { return static_cast<const M*>(a)->size(); };
    f.listResize = [](void* a, std::size_t n) { static_cast<M*>(a)->resize(n); };
    f.listAt = [](void* a, std::size_t i) -> void* { return &(*static_cast<M*>(a))[i]; };
  } else {
    f.slot = SlotFor<M>();
  }
  return f;
}

}  // namespace fields_detail

template <class C, class M>
void Component::Field(std::string name, M C::*member) {
  // The address belongs to this instance, so each component must register its own fields.
  // Registering a name again replaces the earlier entry.
  fields_.Put(fields_detail::MakeField(std::move(name), &(static_cast<C*>(this)->*member)));
}

}  // namespace tv
