#pragma once
// The player's carry stack: how many items the character carries, how many it
// may carry, which stack receives them, and the rules every station follows on
// the player's side of a transfer. Stations own their loops; a station that
// gives the player items checks HasRoom() first and, after each item, calls
// AfterTransfer() with its family's follow speed (follow_speed.hpp); a
// station that takes the top item calls GiveTopItem(), places the item itself
// and then calls AfterTransfer(). At the end of a giving loop it calls
// ShowMaxTagIfFull().
//
// A second path, AddStack, takes loose pickups lying in the world
// (Collectables) without a station; those items are not laid out by the tower.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "core/carrier.hpp"
#include "core/instance_slot.hpp"
#include "core/lerp_manager.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

enum class StackShape { single = 0, grid = 1 };

// Which kinds lower the tower when the player gives its top item away.
enum class TopItemHeight {
  EveryKind,  // every kind with a height (machines, washing, trash, crates)
  // Only Item, ItemPackage and Garbage (counters, the special table, the
  // delivery boy): other kinds leave the height and the markers as they are.
  CounterKinds,
};

class Stack_Controller : public Component, public PlayerCarrier {
 public:
  // The loose-pickup path's landing hop and the squash it plays meanwhile.
  static constexpr float kPickupJumpHeight = 3.f;
  static constexpr double kPickupJumpSeconds = 0.25;
  static constexpr double kPickupRotateSeconds = 0.5;
  static constexpr float kPickupSideOffset = 0.5f;  // lands beside targetPos, not on it
  static constexpr float kPickupSquashGrowth = 0.2f;
  static constexpr double kPickupSquashSeconds = 0.2;
  static constexpr int kPickupSquashLoops = 4;
  // The short pause started when the first loose pickup arrives.
  static constexpr double kFirstPickupPauseSeconds = 0.1;
  // Sell-all: each item hops into the shop, then the back is cleared after a pause.
  static constexpr float kSellJumpHeight = 2.f;
  static constexpr double kSellJumpSeconds = 0.5;
  static constexpr double kSellSettleSeconds = 2.0;
  // ResetEmptyStacks looks at this many carry stacks.
  static constexpr int kExpectedStacks = 3;

  // The player's carry stack: the last one created; one of an unloaded map counts as none.
  inline static InstanceSlot<Stack_Controller> instance;

  std::string_view TypeName() const override { return "Stack_Controller"; }

  bool hasStack = false;  // something came through the loose-pickup path
  bool inTrolley = false;
  Handle<LerpManager> lerpManager;  // the tower that draws the carried items
  StackShape stackShape = StackShape::single;
  // The carry stacks; stations read and pop stackData[0], adds go to stackData[currentStack].
  std::vector<StackData> stackData = std::vector<StackData>(kExpectedStacks);
  int stackCount = 0;        // items carried: what every capacity check uses
  int maxStack = 0;          // capacity of the loose-pickup path
  int CheckMaxStack = 0;     // carrying capacity for station transfers
  glm::vec3 targetPos{0.f};  // landing reference of the loose-pickup path (world)
  int currentStack = 0;
  bool sold = false;
  int totalCash = 0;  // cash notes waiting for a cash generator
  Handle<Entity> MaxObject;
  // The HUD's full marker over the character (shown while the back is full).
  Handle<Entity> PlayerMaxTag;

  void Awake() override { Initialize(); }
  // Registers this carry stack as `instance` (the last created wins) and as the
  // map registry's player stack when the map names none.
  void Initialize();

  // ---- the station side of every transfer
  // A station may give the player an item only while this holds.
  bool HasRoom() const { return stackCount < CheckMaxStack; }
  // The capacity from an upgrade level's value, truncated: 7.9 carries 7.
  void SetCapacity(float upgradeValue);
  // Takes the top item off the back and out of the tower; nullptr when the
  // back is empty. The caller places the item, then calls AfterTransfer.
  Entity* GiveTopItem(TopItemHeight rule = TopItemHeight::EveryKind);
  // Lowers the tower's top marker and tip by `value`, never below the base.
  void UpdateTargetPoisiton(float value);
  // After each item given or taken: the tower's follow rate while steering,
  // and the carry pose ("Carry").
  void AfterTransfer(float followSpeed);
  void SetFollowSpeed(float followSpeed);
  // Refreshes "Carry" through the character's movement component.
  void CheckCarrayState();
  // End of a station's giving loop: the full marker shows when the back is full.
  void ShowMaxTagIfFull();
  void HideMaxTag();
  bool MaxTagShown() const;

  // ---- loose pickups and the sell-all path
  void AddStack(Entity& t);
  // Empties every carry stack into `shop`, one item per frame.
  Routine SaleStack(Handle<Entity> shop);
  void ResetEmptyStacks();
  // The items on the receiving stack.
  int ItemsOnBack() const;

  // ---- PlayerCarrier, for StackManager
  std::vector<StackData>& CarriedStacks() override { return stackData; }
  int ReceivingStackIndex() const override { return currentStack; }
  LerpManager* CarryTower() const override { return lerpManager.get(); }
  void CountReceivedItem() override;

 private:
  Routine FirstPickupPause();
  StackData* Receiving();
  void SetMaxTag(bool shown);
};

}  // namespace freshstand
