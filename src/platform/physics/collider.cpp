#include "platform/physics/collider.hpp"

#include <algorithm>

#include "platform/physics/physics_world.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

namespace {
// Below this squared length a projected axis is taken as vertical (the entity
// is pitched or rolled a quarter turn) and the other axis gives the yaw.
constexpr float kMinProjectedAxis2 = 1e-8f;
}  // namespace

Collider::~Collider() {
  if (physics_) physics_->Unregister(*this);
}

void Collider::Awake() { world().physics().Register(*this); }

void Collider::OnDestroy() {
  if (physics_) physics_->Unregister(*this);
}

const FloorShape& Collider::CurrentWorldShape() const {
  ShapeCache& c = cache_;
  const std::uint64_t stamp = entity().transform().chainChangeStamp();
  if (!c.valid || c.transformStamp != stamp || c.kind != shape || c.radius != radius || c.size != size ||
      c.center != center) {
    c = {WorldShape(), stamp, shape, radius, size, center, true};
  }
  return c.shape;
}

FloorShape Collider::WorldShape() const {
  const Transform& t = entity().transform();
  const glm::vec3 position = t.position();
  const glm::vec3 scale = glm::abs(t.lossyScale());
  FloorShape s;
  s.kind = shape;
  s.center = {position.x, position.z};
  if (shape == ShapeKind::Circle && center.x == 0.f && center.z == 0.f) {
    // Most characters: a centred circle, which turning does not change.
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
    return s;
  }
  const glm::quat rotation = t.rotation();

  // The yaw alone: local X and Z laid flat on the floor.
  glm::vec2 axisX{1.f, 0.f};
  glm::vec2 axisZ{0.f, 1.f};
  const glm::vec3 forward = rotation * glm::vec3(0.f, 0.f, 1.f);
  const glm::vec2 flatForward{forward.x, forward.z};
  if (glm::dot(flatForward, flatForward) > kMinProjectedAxis2) {
    axisZ = glm::normalize(flatForward);
    axisX = {axisZ.y, -axisZ.x};
  } else {
    const glm::vec3 right = rotation * glm::vec3(1.f, 0.f, 0.f);
    const glm::vec2 flatRight{right.x, right.z};
    if (glm::dot(flatRight, flatRight) > kMinProjectedAxis2) {
      axisX = glm::normalize(flatRight);
      axisZ = {-axisX.y, axisX.x};
    }
  }

  s.center += axisX * (center.x * scale.x) + axisZ * (center.z * scale.z);
  s.axisX = axisX;
  s.axisZ = axisZ;
  if (shape == ShapeKind::Circle) {
    s.radius = std::abs(radius) * std::max(scale.x, scale.z);
  } else {
    s.halfSize = glm::abs(size) * 0.5f * glm::vec2(scale.x, scale.z);
  }
  return s;
}

}  // namespace freshstand
