#pragma once
// What the special orders share: an order that the player carries straight to
// its holder (the special table, the couple, the delivery boy) instead of to
// a counter. While the player stands in the holder's trigger volume, one item
// every 0.05 s leaves the top of the player's stack for the holder's stack,
// as long as the top item is of the accepted kind and the order still wants
// items. Each holder decides what else happens per item and at the end.

#include <vector>

#include "core/helper_enums.hpp"
#include "core/stack_data.hpp"
#include "platform/routine/routine.hpp"
#include "platform/world/component.hpp"
#include "platform/world/handle.hpp"

namespace freshstand {

class Stack_Controller;
class World;

// The reward's coins: the wallet's coin effect and the HUD's coin flight, from
// the player's position.
void PlayRewardCoins(World& world, int coins);

class DirectOrder : public Component {
 public:
  static constexpr double kDeliverSeconds = 0.05;   // per item from the player
  static constexpr float kOrderStackOffset = 0.5f;  // between two delivered items

  Helper::ItemType AcceptType = Helper::ItemType::Item;
  Handle<Entity> ItemPosition;                                   // where delivered items are stacked
  std::vector<StackData> stackData = std::vector<StackData>(1);  // element 0: the delivered items
  Handle<freshstand::Stack_Controller> stackController;          // the player's carry stack met last
  bool isOrderFill = false;
  int MaxOrderItem = 25;
  Handle<Entity> a;  // the item delivered last
  RoutineHandle CollectItemRoutine;

  // Items delivered so far.
  int Delivered() const { return stackData.empty() ? 0 : static_cast<int>(stackData[0].items.size()); }

  // The top delivered item, taken off for the meal; nullptr when none is left.
  Entity* TakeItemToEat();
  // Lowers the player's tower markers, as a counter does.
  void UpdateTargetPoisiton(float value);

 protected:
  // Starts the delivery pass for `player` (a running one is restarted).
  void StartDelivery(Entity& player);
  // Stops it; nothing runs afterwards.
  void StopDelivery();

  // Whether the order takes another item (besides the kind and the count).
  virtual bool TakesMore() const { return true; }
  // After each item landed on the holder.
  virtual void OnItemDelivered() {}
  // When the pass ends, whatever ended it.
  virtual void OnDeliveryEnd() {}

 private:
  Routine CollectItem(Handle<Entity> player);
};

}  // namespace freshstand
