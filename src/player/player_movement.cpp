/*
 * Turns the joystick reading into a body velocity, a smoothed facing and an animator update on
 * each physics step. Start fills the references the map left empty, and FixedUpdate then reads the
 * stick, adds the camera's yaw to get a world heading and passes that direction to Move. The
 * deflection scales the speed and also drives the run animation.
 */
#include "player/player_movement.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/map/instance_manager.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/entity.hpp"
#include "platform/world/world.hpp"
#include "player/player_animations.hpp"

namespace freshstand::Quenholt {

namespace {
// Below this horizontal length a forward axis has no usable heading (looking straight down).
constexpr float kNoHeadingSquared = 1e-12f;
}  // namespace

void PlayerMovement::Awake() {
  if (InstanceManager* registry = InstanceManager::instance.get(); registry && !registry->playerMovement)
    registry->playerMovement = this;
}

void PlayerMovement::Start() {
  if (!_rigidbody) _rigidbody = entity().GetComponent<Rigidbody>();
  if (!_playerAnimations) _playerAnimations = entity().GetComponent<PlayerAnimations>();
  if (!_cameraTransform) {
    if (Camera* camera = Camera::Main(world())) {
      _cameraTransform = &camera->entity();
    } else if (Entity* tagged = world().FindWithTag("MainCamera")) {
      _cameraTransform = tagged;
    }
  }
}

glm::vec2 PlayerMovement::StickDirection() const {
  const HudJoystick* stick = _joystick.get();
  if (!stick || !stick->isActiveAndEnabled()) return {0.f, 0.f};
  return world().input().joystick();
}

// Uses the same x-over-z angle as the stick heading, so the two can be added: a camera looking
// along +X gives 90.
float PlayerMovement::CameraYaw() const {
  const Entity* camera = _cameraTransform.get();
  if (!camera) return 0.f;
  const glm::vec3 f = camera->transform().forward();
  if (f.x * f.x + f.z * f.z < kNoHeadingSquared) return 0.f;
  return std::atan2(f.x, f.z) * kDegreesPerRadian;
}

void PlayerMovement::FixedUpdate() {
  Rigidbody* body = _rigidbody.get();
  if (!body) return;
  // A hidden joystick passes this check and reads as zero below, so the animator still receives a
  // deflection of 0.
  if (!_joystick || !_cameraTransform) {
    body->velocity = glm::vec3(0.f);
    return;
  }
  const glm::vec2 d = StickDirection();
  const glm::vec3 input{d.x, 0.f, d.y};
  const float deflection = std::sqrt(d.x * d.x + d.y * d.y);
  if (glm::dot(input, input) < kReleasedSquared) {
    body->velocity = glm::vec3(0.f);
  } else {
    // Stick fully right is atan2(1, 0) = 90 degrees; with the camera's yaw at 90 the heading is
    // 180 and the character runs along -Z.
    const float heading = std::atan2(d.x, d.y) * kDegreesPerRadian + CameraYaw();
    const glm::quat target = glm::angleAxis(glm::radians(heading), glm::vec3(0.f, 1.f, 0.f));
    Transform& t = entity().transform();
    // A share of the remaining turn: a 0.02 s step at rate 6 covers 12% of it. The clamp keeps a
    // long step from swinging past the target.
    const float share = static_cast<float>(world().time().fixedDeltaTime) * _rotationSpeed;
    t.SetRotation(glm::slerp(t.rotation(), target, glm::clamp(share, 0.f, 1.f)));
    // Runs along the target heading, not the current facing, so the path changes at once while the
    // body is still turning.
    Move(target * glm::vec3(0.f, 0.f, 1.f), deflection);
  }
  if (PlayerAnimations* animations = _playerAnimations.get()) animations->UpdateAnimator(deflection);
}

void PlayerMovement::Move(const glm::vec3& direction, float speedMultiplier) {
  if (Rigidbody* body = _rigidbody.get()) {
    const glm::vec3 v = direction * MovementSpeed() * speedMultiplier;
    body->velocity = {v.x, 0.f, v.z};
  }
}

void PlayerMovement::CheckCarrayState() {
  // Looked up again because a station may call this before Start has run.
  if (!_playerAnimations) _playerAnimations = entity().GetComponent<PlayerAnimations>();
  if (PlayerAnimations* animations = _playerAnimations.get()) animations->CheckPlayerCarryItems();
}

void PlayerMovement::TryFindJoystick() { _joystick = world().FindComponent<HudJoystick>(true); }

}  // namespace freshstand::Quenholt
