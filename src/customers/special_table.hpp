#pragma once
// The couple's order. The customer manager leads a couple over the red carpet
// to the special table and seats them; the table then gets a SpecialTable
// (added the first time) and OnStart prepares the order: the man's order of
// 9 to 14 items, which the player carries to the table directly. Once it is
// complete the HUD offers a reward of 300 to 399 cash; taking it ("Get",
// CollectCashCouple) starts the couple's meal at the table, which pays 5 cash
// units per item onto the table's tip pile like any meal. The table disables
// the component when the couple has eaten; the next couple enables it again.
//
// Couples is a reduced holder beside it: no HUD, no reward; a complete order
// starts the meal at once.

#include <string_view>

#include "core/map/instance_manager.hpp"
#include "customers/direct_order.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class CustomerMovement;
class Table;
class WorldLabel;

class SpecialTable : public DirectOrder {
 public:
  static constexpr int kMinReward = 300;
  static constexpr int kMaxRewardExclusive = 400;
  static constexpr int kRewardCoins = 10;  // coins flying to the wallet with the reward

  std::string_view TypeName() const override { return "SpecialTable"; }

  Handle<Entity> AngryEmoji;  // not used by the special table
  Handle<Entity> HappyEmoji;
  Handle<Entity> TimerPanel;
  Handle<WorldLabel> TimerText;
  Handle<WorldLabel> OrderStatusText;
  float MaxOrderTime = 180.f;  // a couple's order has no time limit
  float tempTimeForOrder = 0;
  int coinCash = 0;  // the reward
  Handle<InstanceManager> Manager;
  bool isCollect = false;  // the reward has been taken

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;

  // Prepares the order of the couple now seated at this table.
  void OnStart();
  void Resettable();
  // The reward: credited once, then the couple's meal starts.
  void GetCoins();

 protected:
  bool TakesMore() const override { return !isOrderFill; }
  void OnItemDelivered() override;
  void OnDeliveryEnd() override;
};

class Couples : public DirectOrder {
 public:
  std::string_view TypeName() const override { return "Couples"; }

  Handle<Entity> AngryEmoji;
  Handle<Entity> HappyEmoji;
  Handle<Entity> TimerPanel;
  Handle<WorldLabel> TimerText;
  Handle<WorldLabel> OrderStatusText;
  float MaxOrderTime = 180.f;
  float tempTimeForOrder = 0;

  void OnTriggerEnter(Entity& other) override;
  void OnTriggerExit(Entity& other) override;
  // Takes the seated couple's order: its size and a stack on the man's table.
  void OnStart();

 protected:
  void OnItemDelivered() override;
  void OnDeliveryEnd() override;
};

}  // namespace freshstand
