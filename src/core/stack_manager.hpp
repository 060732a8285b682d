#pragma once
// The three item transfers: onto a station's stack with a jump, into a rack
// slot without motion, and from a station's stack onto the player or a worker.
// One per game session, made on first use (GameContext::stackManager()).
//
// Each transfer checks everything it needs before it changes anything: a
// missing item, anchor, carry stack, tower or an index out of range leaves all
// stacks as they were (with one log line). An empty source is not an error.

#include <functional>
#include <span>
#include <string_view>

#include "core/helper_enums.hpp"
#include "core/lerp_manager.hpp"
#include "core/stack_data.hpp"
#include "platform/world/component.hpp"
#include "platform/world/entity.hpp"

namespace freshstand {

class StackManager {
 public:
  // Tags that select the receiving side of SaleStackToPlayer.
  static constexpr std::string_view kPlayerTag = "Player";
  static constexpr std::string_view kWorkerTag = "Worker";
  // The hop onto a station: high in a station's own space, lower across the world.
  static constexpr float kStationJumpHeightLocal = 4.f;
  static constexpr float kStationJumpHeightGlobal = 2.f;
  static constexpr double kStationJumpSeconds = 0.5;
  // A worker's received item straightens up over this time whatever the jump's duration.
  static constexpr double kWorkerRotateSeconds = 0.5;
  // What every station passes to SaleStackToPlayer.
  static constexpr float kSaleAnimationSpeed = 0.5f;
  static constexpr float kSaleJumpPower = 3.f;

  static StackManager& Instance();

  // Puts `item` on stackData[currentStack] with a jump; `position` (the station's
  // placement point) joins the stack's anchor.
  void GenerateStack(Entity* item, Entity* position, std::span<StackData> stackData, int currentStack,
                     Helper::WorldSpace space);
  // Registers `item`, already standing in its rack slot, on stackData[currentStack].
  void GenerateStackForRack(Entity* item, Entity* position, std::span<StackData> stackData, int currentStack,
                            int currentRackIndex, Helper::WorldSpace space);
  // Sends the top item of stack[0] to the carrier: the player (tag "Player") or
  // a worker (tag "Worker"). The caller checks the carrier's room first.
  void SaleStackToPlayer(Entity* interactableObj, std::span<StackData> stack, Helper::WorldSpace worldSpace,
                         float animationSpeed, float JumpPower);

  float valueToAdd = 1;
  float prevValue = 0;
  Handle<Entity> obj;               // the item of the last transfer
  Handle<LerpManager> lerpManager;  // the player's tower during the last transfer
  Handle<Component> controller;     // the player's carry stack during the last transfer
  Handle<Entity> targetPos;
  // The selection haptic pulse for every item the player receives; the session connects it.
  std::function<void()> VibrateSelection;

 private:
  friend class GameContext;
  StackManager() = default;
  void ToPlayer(Entity& carrierEntity, StackData& src, float animationSpeed, float jumpPower);
  void ToWorker(Entity& carrierEntity, StackData& src, float animationSpeed, float jumpPower);
};

}  // namespace freshstand
