#pragma once
// The walkable floor of a map for its agents: a rectangle of `size` metres
// (along world X and Z, before the entity's scale) centred on the entity, at
// floor height. A map places one per floor area; the navmesh covers their
// union minus the solids standing on it. A surface that appears, moves or
// goes (an area opening) rebuilds the whole mesh. Without any surface the mesh
// covers the bounds of the solids.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/physics/shapes.hpp"
#include "platform/world/component.hpp"

namespace freshstand {

class Navigation;

class NavSurface final : public Component {
 public:
  glm::vec2 size{20.f, 20.f};
  // Clearance kept from solids and floor edges. The mesh is built for one
  // radius: the first surface's.
  float agentRadius = 0.35f;

  ~NavSurface() override;
  std::string_view TypeName() const override { return "NavSurface"; }

  // The rectangle where the entity stands now.
  FloorBounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
};

}  // namespace freshstand
