#pragma once
// Steers the character with the on-screen joystick. Every physics step the
// character turns smoothly towards the stick's direction, measured from the
// camera's heading, and runs along that direction at a speed proportional to
// the stick's deflection; releasing the stick stops it at once and keeps its
// facing. Without a shown joystick, a camera or a body the character stands.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/hud/hud_widgets.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand::Quenholt {

class PlayerAnimations;

enum class MovementType { MoveAndRotate = 0, RotateAndMove = 1 };

class PlayerMovement : public Component {
 public:
  // Degrees per radian, as the heading formula writes it.
  static constexpr float kDegreesPerRadian = 57.29578f;
  // A stick closer to the centre than this (squared length) reads as released.
  static constexpr float kReleasedSquared = 1e-10f;
  static constexpr float kDefaultMovementSpeed = 10.f;
  static constexpr float kDefaultRotationSpeed = 6.f;

  std::string_view TypeName() const override { return "PlayerMovement"; }

  Handle<HudJoystick> _joystick;  // the steering source; hidden, it reads zero
  MovementType _movementType = MovementType::MoveAndRotate;
  float _movementSpeed = kDefaultMovementSpeed;  // metres per second at full deflection
  float _rotationSpeed = kDefaultRotationSpeed;  // share of the turn per second
  Handle<Rigidbody> _rigidbody;
  Handle<Entity> _cameraTransform;  // heading reference: the main camera unless configured
  Handle<PlayerAnimations> _playerAnimations;

  float MovementSpeed() const { return _movementSpeed; }
  void SetMovementSpeed(float speed) { _movementSpeed = speed; }
  float RotationSpeed() const { return _rotationSpeed; }
  void SetRotationSpeed(float speed) { _rotationSpeed = speed; }

  // Becomes the map registry's player movement when the map names none.
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // Velocity = direction × MovementSpeed × speedMultiplier.
  void Move(const glm::vec3& direction, float speedMultiplier);
  // Refreshes the carry pose; stations call it after every item they move.
  void CheckCarrayState();
  // Takes the scene's joystick.
  void TryFindJoystick();

  // The stick's direction as this component reads it (zero while the joystick is hidden).
  glm::vec2 StickDirection() const;
  // The heading reference's yaw in degrees (0 looks along +Z).
  float CameraYaw() const;
};

}  // namespace freshstand::Quenholt
