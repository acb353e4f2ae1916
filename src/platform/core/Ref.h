#pragma once
// Weak handles to engine objects. A Ref reads null once its target is destroyed, so a stale
// reference (a static `instance` of a scene that is gone, a button's target) is never dereferenced.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace tv {

class Object;

// Shared by an object and every Ref to it; `alive` drops when the object is destroyed.
struct ControlBlock {
  Object* object = nullptr;
  bool alive = true;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(Object* o);
  RefBase(const RefBase& other);
  RefBase& operator=(const RefBase& other);
  RefBase(RefBase&&) noexcept = default;
  RefBase& operator=(RefBase&&) noexcept = default;

  Object* object() const { return cb_ && cb_->alive ? cb_->object : nullptr; }
  bool Targets(const Object* o) const { return cb_ && cb_->object == o; }
  void Reset() { cb_.reset(); }

 private:
  friend class CloneContext;
  std::shared_ptr<ControlBlock> cb_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p ? static_cast<Object*>(p) : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other) {}

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return object() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
};

// Base of GameObject and Component: owns the control block its Refs share.
class Object {
 public:
  Object() : cb_(std::make_shared<ControlBlock>()) { cb_->object = this; }
  // A copy is a new object: it gets its own control block (Instantiate relies on this).
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { cb_->alive = false; }

  bool IsAlive() const { return cb_->alive; }

 protected:
  void MarkDead() { cb_->alive = false; }

 private:
  friend class RefBase;
  friend class CloneContext;
  std::shared_ptr<ControlBlock> cb_;
};

}  // namespace tv
