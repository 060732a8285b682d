#pragma once
// Damped follow of a target: keeps its entity `distance` behind and `height`
// above the target, looking down at it. Position and heading ease towards
// their goals at the given rates each frame, after every update, so the view
// trails the character smoothly. Switching the component off (SetEnabled)
// leaves the camera where it is, free for scripted moves.
//
// With a Camera on the same entity the follow sets its pitch and yaw;
// otherwise it turns the entity itself.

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

  void Start() override;
  void LateUpdate() override;
  // Jumps to the goal position and heading at once.
  void Snap();
  // Where the follow is heading for with the current yaw.
  glm::vec3 GoalPosition() const;
  // The pitch that looks from the goal position at the target.
  float Pitch() const;

 private:
  void Apply(const glm::vec3& position);
};

}  // namespace freshstand
