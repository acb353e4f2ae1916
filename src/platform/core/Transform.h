#pragma once
// Position, rotation and scale relative to the parent; world values are cached and recomputed
// only after a change of this transform or a parent.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

class Transform;

// A system that keeps its own copy of some transforms' poses (physics) watches them instead of
// re-reading every one each step: it hears of each change of the transform, a parent or the
// parent link, at least once between two reads of its world pose.
class TransformWatcher {
 public:
  virtual void OnTransformMoved(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& o);  // local values only: the copier rebuilds parent and children

  Transform* parent() const { return parent_; }
  // Reparents; keeps the local values (worldPositionStays = false) or the world pose.
  void SetParent(Transform* parent, bool worldPositionStays = false);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? children_[i] : nullptr; }
  int GetSiblingIndex() const;
  // Finds a descendant by a path of names relative to this transform ("Body/Wheel_FL").
  Transform* Find(std::string_view path) const;
  Transform* root();

  // The local pose, read-only: set it through the setters, which stamp the change and mark the
  // cached world poses below as stale, so systems can tell what moved.
  const glm::vec3& localPosition = localPosition_;
  const glm::quat& localRotation = localRotation_;
  const glm::vec3& localScale = localScale_;
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    Touch();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }
  // Sets position and rotation relative to the parent in one change.
  void SetLocalPose(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = p;
    localRotation_ = q;
    Touch();
  }

  // Change stamps: every change of a transform's local pose or parent takes the next value of
  // one counter. A system remembers CurrentStamp() when it last read a pose and asks later
  // whether the world pose may have changed since (this transform or a parent stamped after).
  static uint64_t CurrentStamp() { return stampCounter_; }
  uint64_t changeStamp() const { return stamp_; }
  // One watcher per transform (null: none). A copy made by Instantiate is not watched.
  void SetWatcher(TransformWatcher* w) { watcher_ = w; }
  TransformWatcher* watcher() const { return watcher_; }
  bool WorldChangedSince(uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->stamp_ > stamp) return true;
    return false;
  }

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 lossyScale() const;
  // Euler angles in degrees, applied Z, then X, then Y.
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1)); }
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1)); }
  void Translate(const glm::vec3& delta) { SetPosition(position() + delta); }
  void Rotate(const glm::vec3& eulerDegrees);  // local axes
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

 private:
  friend class World;
  friend class GameObject;
  // Stamps this transform and marks the cached world poses of it and its subtree stale (a
  // stale node's subtree is stale already, so the walk stops there).
  void Touch();
  void MarkWorldStale();
  void UpdateWorld() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t stamp_ = ++stampCounter_;
  // World pose cache, computed on demand when stale.
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldStale_ = true;
  TransformWatcher* watcher_ = nullptr;
  inline static uint64_t stampCounter_ = 0;
};

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace tv
