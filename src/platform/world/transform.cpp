/*
 * Stores only the local pose and derives world values by walking up the parents. Setters write
 * local fields and then call Touch, which takes a fresh stamp from the world's counter. The matrix
 * getters compare the newest stamp up the chain with the one their cached result was made at, and
 * rebuild only when they differ. World setters convert through the parent first.
 */
#include "platform/world/transform.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

Transform::~Transform() {
  if (poseSlot_ >= 0) owner_.world().poses().Remove(owner_);
}

void Transform::SetInterpolated(bool interpolated) {
  owner_.world().poses().SetRequested(owner_, interpolated);
}

void Transform::Touch() { changeStamp_ = owner_.world().NextTransformChangeStamp(); }

// The largest stamp wins: own 5, parent 9 and root 2 give 9. Since new stamps exceed all earlier
// ones, a change anywhere up the chain raises the result.
std::uint64_t Transform::chainChangeStamp() const {
  std::uint64_t latest = changeStamp_;
  for (const Entity* p = owner_.parent(); p; p = p->parent())
    latest = std::max(latest, p->transform().changeStamp_);
  return latest;
}

// A slot alone is not enough, as a Rigidbody can bring the entity into the pose history unasked.
bool Transform::interpolated() const { return poseSlot_ >= 0 && owner_.world().poses().Requested(owner_); }

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation_ = glm::quat(glm::radians(degrees));
  Touch();
}

// Applied to a point, scale comes first, then rotation, then translation.
glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::localToWorld() const {
  const std::uint64_t stamp = chainChangeStamp();
  // A never-touched chain has stamp 0, which still differs from kNotWorkedOut, so the first call
  // computes the matrix.
  if (worldStamp_ == stamp) return world_;
  glm::mat4 m = localMatrix();
  for (const Entity* p = owner_.parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
  world_ = m;
  worldStamp_ = stamp;
  return m;
}

glm::mat4 Transform::worldToLocal() const {
  const std::uint64_t stamp = chainChangeStamp();
  if (inverseStamp_ == stamp) return inverse_;
  inverse_ = glm::inverse(localToWorld());
  inverseStamp_ = stamp;
  return inverse_;
}

glm::vec3 Transform::position() const {
  const Entity* parent = owner_.parent();
  if (!parent) return localPosition_;
  return glm::vec3(parent->transform().localToWorld() * glm::vec4(localPosition_, 1.f));
}

glm::quat Transform::rotation() const {
  glm::quat r = localRotation_;
  for (const Entity* p = owner_.parent(); p; p = p->parent()) r = p->transform().localRotation() * r;
  return r;
}

// Multiplies scales per axis and ignores rotations between levels, so it is only approximate when
// a rotated child sits under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (const Entity* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale();
  return s;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetPosition(const glm::vec3& world) {
  const Entity* parent = owner_.parent();
  // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
  localPosition_ = parent ? parent->transform().InverseTransformPoint(world) : world;
  Touch();
}

void Transform::SetRotation(const glm::quat& world) {
  const Entity* parent = owner_.parent();
  // Cancels the parent's rotation, so that parent times local gives the requested world rotation
  // again.
  localRotation_ = parent ? glm::inverse(parent->transform().rotation()) * world : world;
  Touch();
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.f));
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 from = position();
  const glm::vec3 dir = worldTarget - from;
  // A target within about 1e-6 units gives no usable direction to normalize, so the rotation stays
  // as it was.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // quatLookAtLH points +Z at the target, the convention of forward() here.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace freshstand
