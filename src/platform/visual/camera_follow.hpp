#pragma once
// Damped follow of a target: keeps its entity `distance` behind and `height`
// above the target, looking down at it. Position and heading ease towards
// their goals at the given rates each frame, after every update, so the view
// trails the character smoothly. Switching the component off (SetEnabled)
// leaves the camera where it is, free for scripted moves.
//
// With a Camera on the same entity the follow sets its pitch and yaw;
// otherwise it turns the entity itself.
//
// Floor bounds (`boundsMin`, `boundsMax`: x and z of the map's ground) keep
// the view on the map: near an edge the camera stops short of it instead of
// showing the void past it, and on a screen that shows more than the bounds
// hold the view centres on them. The view's reach on the floor comes from the
// Camera's fitted size on its current aspect, so every screen shape stops at
// the same edge.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class CameraFollow final : public Component {
 public:
  std::string_view TypeName() const override { return "CameraFollow"; }

  Handle<Entity> target;
  float distance = 9.f;         // behind the target, along the view heading
  float height = 11.f;          // above the target
  float positionDamping = 5.f;  // per second; 0 freezes the position
  float rotationDamping = 0.f;  // per second; 0 keeps the heading as it is
  // The view heading in degrees, turned towards the target's heading; a Camera
  // on the same entity holds it instead (its `yaw`).
  float yaw = 0.f;
  bool snapOnStart = true;  // start on the goal instead of gliding to it
  // The ground the view stays over (x, z); no bounds unless max exceeds min on both axes.
  glm::vec2 boundsMin{0.f};
  glm::vec2 boundsMax{0.f};

  void Start() override;
  void LateUpdate() override;
  // Jumps to the goal position and heading at once.
  void Snap();
  // Where the follow is heading for with the current yaw, kept within the bounds.
  glm::vec3 GoalPosition() const;
  bool hasBounds() const { return boundsMax.x > boundsMin.x && boundsMax.y > boundsMin.y; }
  // The pitch that looks from the goal position at the target.
  float Pitch() const;

 private:
  void Apply(const glm::vec3& position);
  // Moves a camera position so its view of the floor stays within the bounds.
  glm::vec3 KeptInBounds(const glm::vec3& position) const;
};

}  // namespace freshstand
