/*
 * Registers a surface with the world's navigation while it is enabled, and computes the floor
 * rectangle that the mesh is built from.
 */
#include "platform/navigation/nav_surface.hpp"

#include "platform/navigation/navigation.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"

namespace freshstand {

NavSurface::~NavSurface() {
  if (nav_) nav_->Unregister(*this);
}

FloorBounds NavSurface::WorldBounds() const {
  const Transform& t = entity().transform();
  const glm::vec3 scale = t.lossyScale();
  // The abs keeps min below max under a negative scale; the entity's rotation does not turn the
  // rectangle.
  const glm::vec2 half = glm::abs(size * glm::vec2(scale.x, scale.z)) * 0.5f;
  const glm::vec3 p = t.position();
  return {glm::vec2(p.x, p.z) - half, glm::vec2(p.x, p.z) + half};
}

void NavSurface::OnEnable() {
  if (!nav_) world().navigation().Register(*this);
}

void NavSurface::OnDisable() {
  if (nav_) nav_->Unregister(*this);
}

}  // namespace freshstand
