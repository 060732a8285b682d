#pragma once
// Drives the character's animator: running, carrying, the run cycle's speed
// and the rider pose. The two boost flags are set by the rewarded boosts.

#include <string_view>

#include "platform/animation/animator.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {
class Stack_Controller;
}

namespace freshstand::Quenholt {

class PlayerAnimations : public Component {
 public:
  static constexpr std::string_view SPEED_MULTIPLIER = "SpeedMultiplier";
  // The animator parameters, as the pose code reads them.
  static constexpr std::string_view kRun = "Run";
  static constexpr std::string_view kCarry = "Carry";
  static constexpr std::string_view kMoveSpeed = "MoveSpeed";
  static constexpr std::string_view kSegway = "Segway";
  // The run cycle plays at half speed under the moving-item boost: the item carries the character.
  static constexpr float kMovingItemCycleSpeed = 0.5f;
  static constexpr float kNormalCycleSpeed = 1.f;

  std::string_view TypeName() const override { return "PlayerAnimations"; }

  bool _useAnotherAnimator = false;  // drive `_animator` as configured instead of the own one
  Handle<Animator> _animator;
  Handle<Stack_Controller> controller;
  // Boosts running (set by the rewarded boosts).
  bool isRiderActive = false;
  bool isMovingItemActive = false;

  void Start() override;

  // "MoveSpeed", "Segway" and "Run" from the stick deflection (0..1).
  void UpdateAnimator(float speedMultiplier);
  // "Carry" 1 while the carry stack holds an item, else 0.
  void CheckPlayerCarryItems();

 private:
  Animator* Target();
};

}  // namespace freshstand::Quenholt
