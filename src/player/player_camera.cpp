#include "player/player_camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "player/kit_settings.hpp"

namespace freshstand::Quenholt {

namespace {

// Past this sine of the pitch the decomposition treats the view as vertical.
constexpr float kGimbalLimit = 0.99999f;

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  if (length <= maxStep || length == 0.f) return to;
  return from + d / length * maxStep;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(from) * to)));
  // angle() gives 0..360 for a unit quaternion; the turn the other way round is shorter past 180.
  const float shortest = angle > 180.f ? 360.f - angle : angle;
  if (shortest <= maxDegrees || shortest == 0.f) return to;
  return glm::slerp(from, to, std::max(0.f, maxDegrees) / shortest);
}

// Euler angles in degrees (x pitch, y yaw, z roll) for a rotation built as
// yaw, then pitch, then roll: the yaw covers the full circle, so following the
// yaw of a character that has turned round works.
glm::vec3 YawPitchRoll(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(q);
  const float sinPitch = std::clamp(-m[2][1], -1.f, 1.f);
  const float pitch = std::asin(sinPitch);
  float yaw = 0.f;
  float roll = 0.f;
  if (std::abs(sinPitch) < kGimbalLimit) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    yaw = std::atan2(-m[0][2], m[0][0]);  // looking straight up or down: yaw and roll merge
  }
  return glm::degrees(glm::vec3(pitch, yaw, roll));
}

glm::quat FromYawPitchRoll(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

void PlayerCamera::Start() {
  if (Settings::ShowWarnings && !Target) Log::Error("Player Camera: target is null.");
  _mainTransform = _pivot ? _pivot.get() : &entity();
  entity().transform().SetLocalPosition(Offset);
}

void PlayerCamera::FixedUpdate() {
  const Entity* target = Target.get();
  Entity* main = _mainTransform.get();
  if (!target || !main) return;
  FollowPosition(*main, *target);
  FollowRotation(*main, *target);
}

void PlayerCamera::FollowPosition(Entity& main, const Entity& target) {
  const glm::vec3 current = main.transform().position();
  const glm::vec3 goal = target.transform().position();
  const bool follow[3] = {_followPositionX, _followPositionY, _followPositionZ};
  // The camera itself keeps its offset from the target; a pivot sits on the target.
  const glm::vec3 offset = _pivot ? glm::vec3(0.f) : Offset;
  glm::vec3 desired = current;
  for (int axis = 0; axis < 3; ++axis) {
    if (follow[axis]) desired[axis] = goal[axis] + offset[axis];
  }
  const float step = _movementSpeed * static_cast<float>(world().time().fixedDeltaTime);
  main.transform().SetPosition(MoveTowards(current, desired, step));
}

void PlayerCamera::FollowRotation(Entity& main, const Entity& target) {
  const bool follow[3] = {_followRotationX, _followRotationY, _followRotationZ};
  if (!follow[0] && !follow[1] && !follow[2]) return;  // nothing followed: the rotation stays as it is
  const glm::quat current = main.transform().rotation();
  const glm::vec3 own = YawPitchRoll(current);
  const glm::vec3 theirs = YawPitchRoll(target.transform().rotation());
  glm::vec3 desired = own;
  for (int axis = 0; axis < 3; ++axis) {
    if (follow[axis]) desired[axis] = theirs[axis];
  }
  main.transform().SetRotation(RotateTowards(current, FromYawPitchRoll(desired), _rotationSpeed));
}

void PlayerCamera::TryFindPlayer() { Target = world().FindWithTag("Player"); }

void PlayerCamera::TryFindPivot() {
  Entity* root = &entity();
  while (root->parent()) root = root->parent();
  _pivot = root;
}

}  // namespace freshstand::Quenholt
