#include "platform/visual/camera_follow.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Exponential approach: the share of the remaining way covered in `dt` at `rate`
// per second, the same whatever the frame rate.
float Approach(float rate, double dt) {
  if (rate <= 0.f || dt <= 0.0) return 0.f;
  return 1.f - static_cast<float>(std::exp(-static_cast<double>(rate) * dt));
}

// Below this a view skims the floor and reaches no edge.
constexpr float kFlattestPitchSine = 0.05f;

// The shortest signed turn from `from` to `to`, in degrees within [-180, 180).
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from + 180.f, 360.f);
  if (d < 0.f) d += 360.f;
  return d - 180.f;
}

float HeadingOf(const Entity& e) {
  const glm::vec3 f = e.transform().forward();
  if (f.x * f.x + f.z * f.z < 1e-12f) return 0.f;  // looking straight up or down: no heading
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

glm::vec3 CameraFollow::GoalPosition() const {
  const Entity* t = target.get();
  if (!t) return entity().transform().position();
  const float r = glm::radians(yaw);
  const glm::vec3 back(-std::sin(r), 0.f, -std::cos(r));
  return KeptInBounds(t->transform().position() + back * distance + glm::vec3(0.f, height, 0.f));
}

glm::vec3 CameraFollow::KeptInBounds(const glm::vec3& position) const {
  const Camera* camera = entity().GetComponent<Camera>();
  if (!hasBounds() || !camera || !camera->orthographic) return position;
  // Where the view's centre meets the floor, and how far the view reaches on
  // it: the half width across, the half height stretched by the slant.
  const float r = glm::radians(yaw), p = glm::radians(Pitch());
  const float sinPitch = std::max(std::sin(p), kFlattestPitchSine);
  const glm::vec3 forward(std::sin(r) * std::cos(p), -std::sin(p), std::cos(r) * std::cos(p));
  const glm::vec3 centre = position + forward * (position.y / sinPitch);
  const float halfHeight = camera->ViewSize(camera->aspect);
  const glm::vec2 across(halfHeight * camera->aspect, halfHeight / sinPitch);
  // The axis-aligned reach of the view turned by its heading.
  const float c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
  const glm::vec2 reach(across.x * c + across.y * s, across.x * s + across.y * c);
  glm::vec2 goal(centre.x, centre.z);
  for (int axis = 0; axis < 2; ++axis) {
    const float low = boundsMin[axis] + reach[axis], high = boundsMax[axis] - reach[axis];
    goal[axis] = low > high ? (boundsMin[axis] + boundsMax[axis]) * 0.5f : std::clamp(goal[axis], low, high);
  }
  return position + glm::vec3(goal.x - centre.x, 0.f, goal.y - centre.z);
}

float CameraFollow::Pitch() const { return glm::degrees(std::atan2(height, distance)); }

void CameraFollow::Start() {
  if (snapOnStart) Snap();
}

void CameraFollow::Snap() {
  if (const Camera* camera = entity().GetComponent<Camera>()) yaw = camera->yaw;
  if (const Entity* t = target.get(); t && rotationDamping > 0.f) yaw = HeadingOf(*t);
  Apply(GoalPosition());
}

void CameraFollow::LateUpdate() {
  const Entity* t = target.get();
  if (!t) return;
  if (const Camera* camera = entity().GetComponent<Camera>()) yaw = camera->yaw;
  const double dt = world().time().deltaTime;
  yaw += DeltaAngle(yaw, HeadingOf(*t)) * Approach(rotationDamping, dt);
  const glm::vec3 current = entity().transform().position();
  Apply(current + (GoalPosition() - current) * Approach(positionDamping, dt));
}

void CameraFollow::Apply(const glm::vec3& position) {
  Transform& tr = entity().transform();
  tr.SetPosition(position);
  if (Camera* camera = entity().GetComponent<Camera>()) {
    camera->pitch = Pitch();
    camera->yaw = yaw;
    camera->SyncTransform();
  } else {
    tr.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                   glm::angleAxis(glm::radians(Pitch()), glm::vec3(1, 0, 0)));
  }
}

}  // namespace freshstand
