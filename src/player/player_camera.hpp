#pragma once
// The component kit's follow camera: every physics step it moves towards the
// target on the chosen axes at a capped speed and turns towards the target's
// rotation on the chosen axes at a capped rate. With a pivot it moves the
// pivot (the camera hangs under it at `Offset`); without one it moves itself,
// keeping `Offset` from the target on the followed axes.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class PlayerCamera : public Component {
 public:
  std::string_view TypeName() const override { return "PlayerCamera"; }

  Handle<Entity> Target;
  glm::vec3 Offset{0.f};
  Handle<Entity> _pivot;
  float _movementSpeed = 0.f;  // metres per second
  bool _followPositionX = false;
  bool _followPositionY = false;
  bool _followPositionZ = false;
  float _rotationSpeed = 0.f;  // degrees per physics step
  bool _followRotationX = false;
  bool _followRotationY = false;
  bool _followRotationZ = false;
  Handle<Entity> _mainTransform;  // what moves: the pivot when set, else the camera

  void Start() override;
  void FixedUpdate() override;

  // Target := the entity tagged "Player".
  void TryFindPlayer();
  // Pivot := the camera's root entity.
  void TryFindPivot();

 private:
  void FollowPosition(Entity& main, const Entity& target);
  void FollowRotation(Entity& main, const Entity& target);
};

}  // namespace freshstand::Quenholt
