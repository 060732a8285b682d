/*
 * Turns the stick deflection and the carried item count into animator parameters. Both updates
 * fetch the animator through one lookup and leave the pose untouched when there is none.
 */
#include "player/player_animations.hpp"

#include <string>

#include "platform/log/log.hpp"
#include "platform/world/entity.hpp"
#include "player/stack_controller.hpp"

namespace freshstand::Quenholt {

void PlayerAnimations::Start() {
  if (!_useAnotherAnimator) _animator = entity().GetComponent<Animator>();
  if (!_animator) Log::Warning("PlayerAnimations: " + entity().Path() + ": no animator to drive");
}

// Retries the lookup on every call, so an update that comes before Start still finds the entity's
// own animator. With `_useAnotherAnimator` set, an empty handle stays empty.
Animator* PlayerAnimations::Target() {
  if (!_animator && !_useAnotherAnimator) _animator = entity().GetComponent<Animator>();
  return _animator.get();
}

void PlayerAnimations::UpdateAnimator(float speedMultiplier) {
  Animator* animator = Target();
  if (!animator) return;
  animator->SetFloat(kMoveSpeed, isMovingItemActive ? kMovingItemCycleSpeed : kNormalCycleSpeed);
  const bool moving = speedMultiplier > 0.f;
  if (isRiderActive) {
    animator->SetBool(kSegway, moving);  // "Run" keeps its value while riding
  } else {
    animator->SetBool(kSegway, false);
    animator->SetBool(kRun, moving);
  }
}

void PlayerAnimations::CheckPlayerCarryItems() {
  // A stack on this entity replaces the configured one; with neither, the count is 0.
  if (auto* own = entity().GetComponent<Stack_Controller>()) controller = own;
  const int count = controller ? controller->ItemsOnBack() : 0;
  Log::Debug("Controller Count " + std::to_string(count));
  if (Animator* animator = Target()) animator->SetFloat(kCarry, count > 0 ? 1.f : 0.f);
}

}  // namespace freshstand::Quenholt
