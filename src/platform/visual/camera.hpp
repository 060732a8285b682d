#pragma once
// The game's view: an orthographic camera looking down at the shop floor from
// a three-quarter angle. Its position is its entity's world position; its
// direction is `pitch` (degrees below the horizon) and `yaw` (degrees about
// the vertical axis, 0 looking along +Z). The projection maths is plain glm
// so that headless code can place HUD markers over world points and test
// whether something is on screen.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/visual/active_list.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class World;

class Camera final : public Component, public Listed<Camera> {
 public:
  std::string_view TypeName() const override { return "Camera"; }

  bool orthographic = true;
  float size = 11.f;         // orthographic: half the view height in world units
  float fieldOfView = 40.f;  // perspective: vertical angle in degrees
  float pitch = 50.f;
  float yaw = 0.f;
  float nearPlane = 0.3f;
  float farPlane = 300.f;
  glm::vec4 background{0.55f, 0.80f, 0.93f, 1.f};
  // Width over height of the viewport; the window keeps it current.
  float aspect = 16.f / 9.f;
  // The view fits the screen's shape. `size` (and `fieldOfView`) frame the
  // view at aspects from `minAspect` to `maxAspect`; a narrower screen zooms
  // out so the view stays `minAspect` times its framed height wide (a phone
  // held upright keeps three quarters of it around the character), and a
  // wider one zooms in so it never shows more than `maxAspect` times its
  // height of width: no more of the map's sides than it was framed for, and
  // no void past them.
  float minAspect = 0.75f;
  float maxAspect = 16.f / 9.f;

  // How much farther the view reaches up and down than `size` on this aspect: above 1 on narrow screens.
  float FitFactor(float viewAspect) const;
  // The orthographic half height used on this aspect.
  float ViewSize(float viewAspect) const { return size * FitFactor(viewAspect); }
  // The vertical field of view used on this aspect, degrees.
  float ViewFieldOfView(float viewAspect) const;

  glm::quat Rotation() const;
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Position() const;

  // View space has +X to the right of the screen, +Y up and +Z forward.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float viewAspect) const;
  glm::mat4 ViewProjection(float viewAspect) const { return ProjectionMatrix(viewAspect) * ViewMatrix(); }

  // Pixels from the top-left corner of a viewport of `viewport` pixels (as taps
  // are given); z is the distance in front of the camera along its forward axis.
  glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const;
  // Inside the view volume (within the screen and between the near and far planes).
  bool IsVisible(const glm::vec3& world) const { return IsVisible(world, aspect); }
  bool IsVisible(const glm::vec3& world, float viewAspect) const;

  // Keeps the entity's rotation equal to pitch and yaw, so that code reading the
  // camera's transform (the player's heading) sees the same view.
  void Awake() override { SyncTransform(); }
  void OnEnable() override { List(world(), this); }
  void OnDisable() override { Unlist(); }
  void LateUpdate() override { SyncTransform(); }
  void SyncTransform();

  // The camera of the entity tagged "MainCamera", else the first active camera.
  static Camera* Main(const World& world);
};

}  // namespace freshstand
