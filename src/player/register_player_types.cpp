/*
 * Binds the text names used in map files to the player types' enum values and member pointers. The
 * strings are the map format: renaming a member is harmless while its string stays, but changing a
 * string cuts off the maps that use it. The enums and the record are registered ahead of the
 * component fields that hold them. State that the components work out at run time is mostly left
 * unbound.
 */
#include "player/register_player_types.hpp"

#include "core/map/instance_manager.hpp"
#include "platform/maps/type_registry.hpp"
#include "player/collectables.hpp"
#include "player/follow_camera.hpp"
#include "player/player_animations.hpp"
#include "player/player_camera.hpp"
#include "player/player_movement.hpp"
#include "player/smooth_follow_point.hpp"
#include "player/stack_controller.hpp"

namespace freshstand {

using namespace Quenholt;

void RegisterPlayerTypes(TypeRegistry& r) {
  r.Enum<StackShape>("StackShape", {{"single", StackShape::single}, {"grid", StackShape::grid}});
  r.Component<Stack_Controller>("Stack_Controller")
      .Field("hasStack", &Stack_Controller::hasStack)
      .Field("inTrolley", &Stack_Controller::inTrolley)
      .Field("lerpManager", &Stack_Controller::lerpManager)
      .Field("stackShape", &Stack_Controller::stackShape)
      .Field("stackData", &Stack_Controller::stackData)
      .Field("stackCount", &Stack_Controller::stackCount)
      .Field("maxStack", &Stack_Controller::maxStack)
      .Field("CheckMaxStack", &Stack_Controller::CheckMaxStack)
      .Field("targetPos", &Stack_Controller::targetPos)
      .Field("currentStack", &Stack_Controller::currentStack)
      .Field("sold", &Stack_Controller::sold)
      .Field("totalCash", &Stack_Controller::totalCash)
      .Field("MaxObject", &Stack_Controller::MaxObject)
      .Field("PlayerMaxTag", &Stack_Controller::PlayerMaxTag);
  // The map registry's player fields, when the registry is registered (the core types).
  if (r.IsRegistered<InstanceManager>()) {
    // The check looks at the registry as it is during this call, so the core types have to be
    // registered first; otherwise these two fields are skipped without a message. A
    // `playerMovement` set here wins, since PlayerMovement::Awake fills only an empty one.
    r.MoreFields<InstanceManager>()
        .Field("playerStack", &InstanceManager::playerStack)
        .Field("playerMovement", &InstanceManager::playerMovement);
  }

  r.Enum<Gold>("Gold",
               {{"RawGold", Gold::RawGold}, {"PureGold", Gold::PureGold}, {"Artifacts", Gold::Artifacts}});
  r.Record<CollectableBase>("CollectableBase")
      .Field("type", &CollectableBase::type)
      .Field("cashPrice", &CollectableBase::cashPrice);
  // `player` and `initialRot` are not bound, because OnTriggerEnter and Awake set them. A map that
  // sets `addMax` to true gets a pickup that never raises the capacity.
  r.Component<Collectables>("Collectables")
      .Field("collectableType", &Collectables::collectableType)
      .Field("pickUp", &Collectables::pickUp)
      .Field("addMax", &Collectables::addMax)
      .Field("inStack", &Collectables::inStack);

  r.Enum<MovementType>("MovementType", {{"MoveAndRotate", MovementType::MoveAndRotate},
                                        {"RotateAndMove", MovementType::RotateAndMove}});
  // Start can fill an empty body, camera or animations reference, but not `_joystick`: until that
  // is set here or by TryFindJoystick, FixedUpdate holds the velocity at zero.
  r.Component<PlayerMovement>("PlayerMovement")
      .Field("_joystick", &PlayerMovement::_joystick)
      .Field("_movementType", &PlayerMovement::_movementType)
      .Field("_movementSpeed", &PlayerMovement::_movementSpeed)
      .Field("_rotationSpeed", &PlayerMovement::_rotationSpeed)
      .Field("_rigidbody", &PlayerMovement::_rigidbody)
      .Field("_cameraTransform", &PlayerMovement::_cameraTransform)
      .Field("_playerAnimations", &PlayerMovement::_playerAnimations);
  // `_animator` counts only together with `_useAnotherAnimator`; with the flag off, Start
  // overwrites it with the entity's own animator.
  r.Component<PlayerAnimations>("PlayerAnimations")
      .Field("_useAnotherAnimator", &PlayerAnimations::_useAnotherAnimator)
      .Field("_animator", &PlayerAnimations::_animator)
      .Field("controller", &PlayerAnimations::controller);

  // Without a `source` the point stays where the map put it.
  r.Component<SmoothFollowPoint>("SmoothFollowPoint").Field("source", &SmoothFollowPoint::source);
  // `_mainTransform` is not bound because Start derives it from `_pivot`. The two speeds use
  // different units: `_movementSpeed` is per second, while `_rotationSpeed` is per physics step,
  // so 2 at 50 steps a second allows 100 degrees a second.
  r.Component<PlayerCamera>("PlayerCamera")
      .Field("Target", &PlayerCamera::Target)
      .Field("Offset", &PlayerCamera::Offset)
      .Field("_pivot", &PlayerCamera::_pivot)
      .Field("_movementSpeed", &PlayerCamera::_movementSpeed)
      .Field("_followPositionX", &PlayerCamera::_followPositionX)
      .Field("_followPositionY", &PlayerCamera::_followPositionY)
      .Field("_followPositionZ", &PlayerCamera::_followPositionZ)
      .Field("_rotationSpeed", &PlayerCamera::_rotationSpeed)
      .Field("_followRotationX", &PlayerCamera::_followRotationX)
      .Field("_followRotationY", &PlayerCamera::_followRotationY)
      .Field("_followRotationZ", &PlayerCamera::_followRotationZ);
  // Awake replaces this with the tagged or main camera, so a configured value lasts only when
  // neither is found.
  r.Component<FollowCamera>("FollowCamera").Field("_camera", &FollowCamera::_camera);
}

}  // namespace freshstand
