/*
 * Keeps a tree of local poses and derives world poses from it on demand. The setters write local
 * values and call Touch, which stamps the change and marks the subtree stale; a later matrix read
 * recomputes through UpdateWorld, refreshing stale ancestors on the way. World setters convert
 * into the parent's space and then use the local setters, so stamps and watcher calls stay in one
 * place. The marking walk may stop at a stale node because no fresh node sits below a stale one.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tv {

// Takes degrees. The rightmost factor acts on a vector first; (0, 90, 0) turns +Z to +X.
glm::quat EulerToQuat(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  // Z first, then X, then Y.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  glm::mat4 m = glm::mat4_cast(q);
  float y, x, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  // -90 comes out as 270, so angles read back can differ from those set while the rotation is the
  // same.
  for (int i = 0; i < 3; ++i)
    if (d[i] < 0) d[i] += 360.0f;
  return d;
}

// Members not listed take their defaults: the public references bind to the copy's own fields, the
// stamp is new and the cache starts stale.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}

void Transform::Touch() {
  stamp_ = ++stampCounter_;
  // The watcher hears of every change here; below, a node that is stale already has been
  // reported since its pose was last read.
  if (watcher_) watcher_->OnTransformMoved(*this);
  if (worldStale_) return;
  worldStale_ = true;
  for (Transform* c : children_) c->MarkWorldStale();
}

// Descendants get no new stamp, because WorldChangedSince finds the change by walking up the
// parents.
void Transform::MarkWorldStale() {
  if (worldStale_) return;
  worldStale_ = true;
  if (watcher_) watcher_->OnTransformMoved(*this);
  for (Transform* c : children_) c->MarkWorldStale();
}

void Transform::UpdateWorld() const {
  // The same products as an uncached walk from the root, so cached poses are bit-identical.
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    worldRotation_ = parent_->rotation() * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldStale_ = false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the link changes; afterwards these calls would give the pose under the new parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // A stale parent's subtree must be stale too, so the child is marked even when it was already.
  stamp_ = ++stampCounter_;
  // Clearing the flag gets MarkWorldStale past its early return, so the watcher is told of the new
  // link.
  worldStale_ = false;
  MarkWorldStale();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
  }
  // The new parent may differ in activity, so flags are settled and hooks run last, with the pose
  // final.
  if (gameObject()) gameObject()->world().UpdateActiveState(gameObject());
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return int(it - parent_->children_.begin());
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "Body//Wheel" equals "Body/Wheel", and an empty path gives this
    // transform.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first child of that name is taken and not revisited if the rest of the path fails below
    // it.
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) { next = c; break; }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

glm::mat4 Transform::localToWorldMatrix() const {
  if (worldStale_) UpdateWorld();
  return world_;
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(world, 1)) : world);
}

glm::quat Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (worldStale_) UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  // World is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }
glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }

void Transform::Rotate(const glm::vec3& eulerDegrees) { SetLocalRotation(localRotation_ * EulerToQuat(eulerDegrees)); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - position();
  // A target at our own position gives no direction to normalize; the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  // Our forward is +Z; glm's quatLookAt looks down -Z.
  SetRotation(glm::quatLookAt(-glm::normalize(dir), up));
}

}  // namespace tv
