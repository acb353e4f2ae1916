#pragma once
// Position, rotation and scale relative to the parent; world values are derived on demand.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace tv {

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

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
  // Setters for the local pose: use these rather than assigning the fields, so that a later
  // change-tracked transform can mark what moved.
  void SetLocalPosition(const glm::vec3& p) { localPosition = p; }
  void SetLocalRotation(const glm::quat& q) { localRotation = q; }
  void SetLocalScale(const glm::vec3& s) { localScale = s; }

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
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace tv
