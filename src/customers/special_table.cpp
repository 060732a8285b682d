/*
 * Takes a seated couple's order by direct delivery and turns it into a meal. OnStart sizes the
 * order from the man and puts a fresh stack on his table; the player's trigger then starts and
 * stops the delivery, whose callbacks count items and detect completion. SpecialTable holds the
 * meal back until GetCoins pays the reward, while Couples starts it at once. Both look the couple
 * up through CustomerManager at each step and do nothing further for a member who is gone.
 */
#include "customers/special_table.hpp"

#include <string>

#include "core/coins_manager.hpp"
#include "core/global_events.hpp"
#include "core/stack_manager.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/table.hpp"
#include "platform/log/log.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/special_order_hud.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

namespace {

using Helper::CurrentStep;
constexpr SpecialOrderKind kCouple = SpecialOrderKind::Couple;

// Null covers both a dead handle and an entity without a CustomerMovement.
CustomerMovement* MemberOf(const Handle<Entity>& who) {
  Entity* e = who.get();
  return e ? e->GetComponent<CustomerMovement>() : nullptr;
}

// The man stands for the couple: his order size, label and table are the ones used.
CustomerMovement* CoupleMan() {
  CustomerManager* customers = CustomerManager::instance.get();
  return customers ? MemberOf(customers->Man) : nullptr;
}

Table* TableOf(const CustomerMovement& customer) {
  Entity* table = customer.Table.get();
  return table ? table->GetComponent<Table>() : nullptr;
}

// The man's order label counts down as the items arrive.
void CountDownCoupleOrder() {
  CustomerMovement* man = CoupleMan();
  if (!man) return;
  // Lowers TempOrderAmount and leaves OrderAmount alone, since the table's meal later counts
  // OrderAmount down item by item.
  man->TempOrderAmount -= 1;
  if (WorldLabel* label = man->OrderText.get()) label->text = std::to_string(man->TempOrderAmount);
}

// Both members are done with the shop once their order is complete.
void CoupleOnExit() {
  CustomerManager* customers = CustomerManager::instance.get();
  if (!customers) return;
  if (CustomerMovement* man = MemberOf(customers->Man)) man->CustomerCurrentStep = CurrentStep::OnExit;
  if (CustomerMovement* woman = MemberOf(customers->Women)) woman->CustomerCurrentStep = CurrentStep::OnExit;
}

// A fresh stack for the couple's order on the goods anchor of the man's table.
void PrepareStack(DirectOrder& order, CustomerMovement& man) {
  order.MaxOrderItem = man.OrderAmount;
  order.AcceptType = Helper::ItemType::Item;
  Table* table = TableOf(man);
  // Without a table the anchor is null and the stack is left without a parent.
  Entity* anchor = table ? table->GoodsAnchor() : nullptr;
  order.ItemPosition = anchor;
  StackData stack;
  stack.offsetY = DirectOrder::kOrderStackOffset;
  stack.parent = anchor;
  // Replaces the whole list, so nothing from an earlier couple's order counts towards this one.
  order.stackData.assign(1, stack);
}

std::string OrderCount(int delivered, int wanted) {
  return std::to_string(delivered) + " / " + std::to_string(wanted) + " ";
}

}  // namespace

// ---------------------------------------------------------------- SpecialTable

void SpecialTable::Awake() {
  if (!Manager) Manager = InstanceManager::instance;
}

void SpecialTable::OnEnable() {
  GlobalEvents::GetCoinsFromSpecialOrderCouple.Subscribe<&SpecialTable::GetCoins>(*this);
}

void SpecialTable::OnDisable() {
  GlobalEvents::GetCoinsFromSpecialOrderCouple.Unsubscribe<&SpecialTable::GetCoins>(*this);
  // Table disables this component after the couple's meal, so a delivery still running must end
  // with it.
  StopDelivery();
}

void SpecialTable::Resettable() {
  isCollect = false;
  isOrderFill = false;
  // A placeholder size that PrepareStack replaces with the man's order; it stays only when no
  // couple is found.
  MaxOrderItem = 25;
  stackData.assign(1, StackData{});
}

void SpecialTable::OnStart() {
  // Comes first because the component is reused: isCollect and isOrderFill from the last couple
  // would refuse both items and reward.
  Resettable();
  CustomerMovement* man = CoupleMan();
  if (!man) {
    Log::Error("SpecialTable " + entity().Path() + ": no couple is seated to take an order from");
    return;
  }
  PrepareStack(*this, *man);
  // The couple's meal leaves a mess of its size, like every meal.
  if (Table* table = TableOf(*man)) table->MaximumGarbage += MaxOrderItem;
  // The upper bound is exclusive, so the reward lies between 300 and 399.
  coinCash = world().random().Range(kMinReward, kMaxRewardExclusive);
  if (SpecialOrderHud* hud = SpecialOrderHud::instance.get()) {
    hud->SetOrderText(kCouple, "<color=green>" + std::to_string(Delivered()) + "</color> / " +
                                   std::to_string(MaxOrderItem) + " ");
    hud->EmptyProgress(kCouple);
    hud->SetRewardText(kCouple, coinCash);
    // Get stays locked until OnDeliveryEnd finds the order complete.
    hud->SetGetPressable(kCouple, false);
    hud->ShowMainButton(kCouple, true);
  }
}

void SpecialTable::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) StartDelivery(other);
}

void SpecialTable::OnTriggerExit(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag)) return;
  // Items already delivered stay on the stack, so a later visit continues the order.
  StopDelivery();
  if (SpecialOrderHud* hud = SpecialOrderHud::instance.get()) hud->ShowRewardPanel(kCouple, false);
}

void SpecialTable::OnItemDelivered() {
  if (SpecialOrderHud* hud = SpecialOrderHud::instance.get()) {
    hud->SetOrderText(kCouple, OrderCount(Delivered(), MaxOrderItem));
    // With 3 of 12 delivered the bar moves to 0.25. An order size of 0 shows as full and avoids
    // dividing by zero.
    hud->MoveProgress(kCouple, MaxOrderItem > 0 ? static_cast<float>(Delivered()) / MaxOrderItem : 1.f);
  }
  CountDownCoupleOrder();
}

void SpecialTable::OnDeliveryEnd() {
  // A delivery can end with the order incomplete, for example 5 of 12, and then nothing changes.
  // The isCollect test keeps a paid order from offering its reward again.
  if (Delivered() != MaxOrderItem || isCollect) return;
  // From here TakesMore returns false, so the table accepts no further items.
  isOrderFill = true;
  CustomerMovement* man = CoupleMan();
  if (!man) return;
  man->ShowOrderBubble(false);
  CoupleOnExit();
  if (SpecialOrderHud* hud = SpecialOrderHud::instance.get()) {
    hud->ShowRewardPanel(kCouple, true);
    hud->SetGetPressable(kCouple, true);
  }
  if (GameFlowManager* flow = GameFlowManager::Instance.get()) flow->HideArrow();
}

void SpecialTable::GetCoins() {
  // The button can be pressed again from the special-order button's panel: one reward per order.
  if (!isOrderFill || isCollect) return;
  // Set before the payment, so a repeated call during it finds the reward already taken.
  isCollect = true;
  GlobalEvents::InvokeCoinsAddition(Helper::CurrencyTypes::Cash, coinCash,
                                    CreditLedger::Source::SpecialOrder);
  if (CustomerMovement* man = CoupleMan()) {
    // The meal waits for this point, and TableProcessStart still checks that all chairs have their
    // customers.
    if (Table* table = TableOf(*man)) table->TableProcessStart();
  }
  StationSound("CashCollect");
  if (SpecialOrderHud* hud = SpecialOrderHud::instance.get()) {
    hud->SetGetPressable(kCouple, false);
    hud->ShowMainButton(kCouple, false);
  }
  PlayRewardCoins(world(), kRewardCoins);
}

// ---------------------------------------------------------------- Couples

void Couples::OnStart() {
  // Without a couple the holder keeps its previous order and stack.
  if (CustomerMovement* man = CoupleMan()) PrepareStack(*this, *man);
}

void Couples::OnTriggerEnter(Entity& other) {
  if (other.CompareTag(StackManager::kPlayerTag)) StartDelivery(other);
}

void Couples::OnTriggerExit(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag)) return;
  StopDelivery();
  if (SpecialOrderHud* hud = SpecialOrderHud::instance.get()) {
    hud->ShowRewardPanel(SpecialOrderKind::DeliveryBoy, false);
  }
}

// Only the man's label follows the delivery; there is no progress bar to move.
void Couples::OnItemDelivered() { CountDownCoupleOrder(); }

void Couples::OnDeliveryEnd() {
  if (Delivered() != MaxOrderItem) return;
  isOrderFill = true;
  CustomerMovement* man = CoupleMan();
  if (!man) return;
  // With no reward step in between, the meal can start as soon as the last item has arrived.
  if (Table* table = TableOf(*man)) table->TableProcessStart();
  CoupleOnExit();
}

}  // namespace freshstand
