#pragma once
// A character built the way maps build it, for the player tests: a body with
// the carry stack, movement and animation, the tower rig beside it, the full
// marker, a joystick zone and a main camera looking along +Z.

#include <string>

#include "core/animation_curve.hpp"
#include "core/lerp_manager.hpp"
#include "core/pickup_items.hpp"
#include "platform/animation/animator.hpp"
#include "platform/hud/hud_widgets.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/visual/camera.hpp"
#include "platform/world/world.hpp"
#include "player/player_animations.hpp"
#include "player/player_movement.hpp"
#include "player/stack_controller.hpp"

namespace freshstand::testing {

// The height one Item adds on the player's back.
inline constexpr float kRigItemHeight = 0.5f;

struct PlayerRig {
  explicit PlayerRig(World& w) : world(w) {
    camera.SetTag("MainCamera");
    cameraView.yaw = 0.f;
    player.SetTag("Player");
    body.isKinematic = false;
    flow.transform().SetLocalPosition({0.f, 1.f, -0.3f});
    tower.StartPoint = &world.CreateEntity("Start", &rig);
    tower.EndPoint = &world.CreateEntity("End", &rig);
    tower.Target = &world.CreateEntity("Target", &rig);
    tower.FlowPoint = &flow;
    tower.Character = &player;
    tower.Enable_WaterThrow = true;
    tower.Resolution = 0;
    tower.HorizontalCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    carry.lerpManager = &tower;
    carry.stackData[0].offsetY = kRigItemHeight;
    carry.stackData[0].offSetYForFruit = kRigItemHeight;
    carry.stackData[0].offSetYForGarbage = kRigItemHeight;
    carry.stackData[0].parent = &player;
    carry.CheckMaxStack = 5;
    carry.PlayerMaxTag = &maxTag;
    maxTag.SetActive(false);
    movement._joystick = &joystick;
  }

  // An item of `kind` lying on a station stack, ready to be handed over.
  Entity& MakeItem(const std::string& name, Helper::ItemType kind) {
    Entity& item = world.CreateEntity(name, &station);
    item.AddComponent<PickupItems>().ItemType = kind;
    return item;
  }

  World& world;
  Entity& camera = world.CreateEntity("MainCamera");
  Camera& cameraView = camera.AddComponent<Camera>();
  Entity& stickZone = world.CreateEntity("Joystick");
  HudJoystick& joystick = stickZone.AddComponent<HudJoystick>();
  Entity& maxTag = world.CreateEntity("PlayerMaxTag");
  Entity& station = world.CreateEntity("Station");
  Entity& player = world.CreateEntity("Player");
  Entity& flow = world.CreateEntity("FlowPoint", &player);
  Entity& rig = world.CreateEntity("Rig");
  Rigidbody& body = player.AddComponent<Rigidbody>();
  Collider& collider = player.AddComponent<Collider>();
  Animator& animator = player.AddComponent<Animator>();
  Stack_Controller& carry = player.AddComponent<Stack_Controller>();
  Quenholt::PlayerAnimations& animations = player.AddComponent<Quenholt::PlayerAnimations>();
  Quenholt::PlayerMovement& movement = player.AddComponent<Quenholt::PlayerMovement>();
  LerpManager& tower = rig.AddComponent<LerpManager>();
};

}  // namespace freshstand::testing
