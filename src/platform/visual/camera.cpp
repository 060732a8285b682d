/*
 * Builds a view matrix from the entity's position and the camera's pitch and yaw, and a projection
 * from its size or field of view fitted to the given aspect. WorldToScreen and IsVisible push
 * points through both. Nothing is cached, so a changed field counts from the next call, while the
 * entity's own rotation follows only through SyncTransform.
 */
#include "platform/visual/camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Narrower than this the projection degenerates; a window being resized to a
// sliver must not produce NaNs.
constexpr float kMinimumAspect = 1e-3f;
constexpr float kMinimumSize = 1e-3f;
// A perspective view refitted to a sliver of a screen stops short of a half turn.
constexpr float kWidestFieldOfView = 170.f;
}  // namespace

glm::quat Camera::Rotation() const {
  // Pitch applies first, about X, then yaw about the vertical, so the view never rolls; positive
  // pitch tips forward downwards.
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

glm::vec3 Camera::Position() const { return entity().transform().position(); }

glm::mat4 Camera::ViewMatrix() const {
  const glm::vec3 eye = Position();
  return glm::lookAtLH(eye, eye + Forward(), Up());
}

float Camera::FitFactor(float viewAspect) const {
  const float a = std::max(viewAspect, kMinimumAspect);
  const float low = std::max(minAspect, kMinimumAspect);
  const float high = std::max(maxAspect, low);
  // With minAspect 0.75, an aspect of 0.5 gives 1.5: the half height grows by half and the width
  // stays 0.75 of the framed height.
  if (a < low) return low / a;
  if (a > high) return high / a;
  return 1.f;
}

float Camera::ViewFieldOfView(float viewAspect) const {
  // The same reach on the image plane: the tangent of the half angle scales.
  const float half = std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) * FitFactor(viewAspect));
  return std::min(glm::degrees(half * 2.f), kWidestFieldOfView);
}

glm::mat4 Camera::ProjectionMatrix(float viewAspect) const {
  const float a = std::max(viewAspect, kMinimumAspect);
  if (orthographic) {
    const float h = std::max(ViewSize(a), kMinimumSize);
    return glm::orthoLH_NO(-h * a, h * a, -h, h, nearPlane, farPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(ViewFieldOfView(a)), a, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const {
  const float a = viewport.y > 0 ? viewport.x / viewport.y : aspect;
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.f);
  const glm::vec4 clip = ProjectionMatrix(a) * view;
  // Behind a perspective camera w is negative and mirrors x and y, so they mean something only
  // while the returned z is positive.
  const glm::vec3 ndc = clip.w != 0.f ? glm::vec3(clip) / clip.w : glm::vec3(clip);
  return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, view.z};
}

bool Camera::IsVisible(const glm::vec3& world, float viewAspect) const {
  const glm::vec4 clip = ViewProjection(viewAspect) * glm::vec4(world, 1.f);
  if (clip.w <= 0.f) return false;
  return std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
}

void Camera::SyncTransform() { entity().transform().SetRotation(Rotation()); }

Camera* Camera::Main(const World& world) {
  Camera* first = nullptr;
  for (Camera* c : Active(world)) {
    if (c->entity().CompareTag("MainCamera")) return c;
    // This fallback can change when a camera is disabled, because removal moves the list's last
    // entry into the gap.
    if (!first) first = c;
  }
  return first;
}

}  // namespace freshstand
