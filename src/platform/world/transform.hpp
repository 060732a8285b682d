#pragma once
// Position, rotation and scale of an entity relative to its parent.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace freshstand {

class Entity;
class PoseHistory;

class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(owner) {}
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Touch();
  }
  void SetLocalRotation(const glm::quat& r) {
    localRotation_ = r;
    Touch();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Touch();
  }
  // Euler angles in degrees (X pitch, Y yaw, Z roll), as map files write them.
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World space, computed from the parent chain on demand. The world matrix
  // and its inverse are kept until a transform up the chain changes (see
  // chainChangeStamp): parents asked for every child's pose each step work it
  // out once.
  glm::mat4 localMatrix() const;
  glm::mat4 localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  // Turns the entity so that its forward axis points at the world point.
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  // Drawn between physics steps: the world records this entity's pose after
  // every step and the renderer blends the last two (see PoseHistory). For
  // what the physics step or FixedUpdate moves; entities with a moving
  // Rigidbody take part without asking.
  void SetInterpolated(bool interpolated);
  bool interpolated() const;  // asked for with SetInterpolated

  // When this transform last changed (or its entity changed parent), on the
  // world's count of such changes; 0 for never. Larger is later, so what has a
  // world pose worked out can tell whether any transform up its chain moved since.
  std::uint64_t changeStamp() const { return changeStamp_; }
  // The latest change stamp on the way from this transform to its root.
  std::uint64_t chainChangeStamp() const;
  // Marks a change (the local setters do; so does re-parenting).
  void Touch();

 private:
  friend class PoseHistory;
  Entity& owner_;
  std::int32_t poseSlot_ = -1;     // the entity's entry in its world's PoseHistory, -1 for none
  std::uint64_t changeStamp_ = 0;  // raised by every change of this transform
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  // What localToWorld and worldToLocal last worked out, at which chain stamp.
  static constexpr std::uint64_t kNotWorkedOut = ~std::uint64_t{0};
  mutable std::uint64_t worldStamp_ = kNotWorkedOut;
  mutable std::uint64_t inverseStamp_ = kNotWorkedOut;
  mutable glm::mat4 world_{1.f};
  mutable glm::mat4 inverse_{1.f};
};

}  // namespace freshstand
