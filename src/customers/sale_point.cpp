/*
 * Runs the customer till as one routine per sale attempt. Pad triggers, CheckCashier and outside
 * pokes lead to SaleItem, which checks the head customer and starts Sale; Sale calls HandOverOne
 * per item, then tells the customer manager when the order is complete. isCashier says whether
 * somebody serves and is read again before each item, so clearing it ends the loop.
 * isSaleInProgress turns pokes away while SaleRoutine prevents a second routine, and both must be
 * cleared on every way out or the till stops selling.
 */
#include "customers/sale_point.hpp"

#include <algorithm>

#include "core/global_data.hpp"
#include "core/pickup_items.hpp"
#include "core/stack_manager.hpp"
#include "customers/cash_pile.hpp"
#include "customers/counter.hpp"
#include "customers/customer_manager.hpp"
#include "customers/customer_movement.hpp"
#include "customers/sale_points.hpp"
#include "platform/animation/animator.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/guidance/game_flow_manager.hpp"
#include "ui/guidance/guidance_hud.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

void SalePoint::Awake() {
  // The first till to wake keeps the slot; a later one does not replace it while it is filled.
  if (!Instance) Instance = this;
}

void SalePoint::Start() {
  Manager = InstanceManager::instance;
  // A configured animator wins; the search under the cashier figure is the fallback.
  if (!CashierAnimator) {
    if (Entity* cashier = Cashier.get()) CashierAnimator = cashier->GetComponentInChildren<Animator>(true);
  }
  CheckCashier();
}

void SalePoint::OnDisable() {
  // The routine stops with the entity: its flags must not keep the next sale out.
  SaleRoutine = false;
  SaleRoutineHandle = {};
  isSaleInProgress = false;
}

bool SalePoint::CashierHired() const { return GlobalData::IsCashierAtCustomerCounter(); }

void SalePoint::CheckCashier() {
  // Without a hired cashier this leaves isCashier alone, so a recheck does not interrupt a player
  // who is serving.
  if (!CashierHired()) return;
  isCashier = true;
  SetShown(Cashier, true);
  // Goes through the guarded call, because a sale the player began may still be running.
  CallSaleItemFromCounter();
}

void SalePoint::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag) || !Manager || CashierHired()) return;
  TintTillPad(Point.get(), kServingTint);
  // If the player steps off and back on during the wait between two items, the running routine
  // sees isCashier set again and carries on; the SaleItem call here then starts no second one.
  if (!isCashier) {
    isCashier = true;
    SaleItem();
  }
}

void SalePoint::OnTriggerExit(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag) || CashierHired()) return;
  TintTillPad(Point.get(), kIdleTint);
  // The routine is not stopped here. It finds the flag cleared after its current wait and finishes
  // through its own clean-up.
  isCashier = false;
}

void SalePoint::SaleItem() {
  CustomerManager* customers = CustomerManager::instance.get();
  Entity* head = customers ? customers->GetPeekCustomer() : nullptr;
  if (!head) return;
  const CustomerMovement* movement = head->GetComponent<CustomerMovement>();
  // Customers still walking up are not served, so another poke is needed once the head customer
  // stands at the counter.
  if (!movement || movement->CustomerCurrentStep != Helper::CurrentStep::OnCounter) return;
  // A served customer still waiting for a seat needs neither goods nor anybody
  // at the till, only another try: a table cleaned while the player is away
  // from the till seats it at once.
  const bool served = movement->TempOrderAmount <= 0;
  if (!served && (!isCashier || ItemsOnCounter(ItemStorage.get()) == 0)) return;
  isSaleInProgress = true;
  StartSaleRoutine(*head);
}

void SalePoint::CallSaleItemFromCounter() {
  if (isSaleInProgress) return;
  SaleItem();
}

void SalePoint::StartSaleRoutine(Entity& customer) {
  if (SaleRoutine) return;
  SaleRoutine = true;
  SaleRoutineHandle = StartRoutine(Sale(&customer));
  // Without a handle no routine is left to clear the flags later, so they are dropped at once.
  if (!SaleRoutineHandle) {
    SaleRoutine = false;
    isSaleInProgress = false;
  }
}

void SalePoint::StopSaleRoutine() {
  if (!SaleRoutine) return;
  SaleRoutine = false;
  if (SaleRoutineHandle) StopRoutine(SaleRoutineHandle);
  SaleRoutineHandle = {};
  isSaleInProgress = false;
}

// Takes handles because the customer can be destroyed during a wait; custMovement is checked again
// after each one.
Routine SalePoint::Sale(Handle<Entity> customer) {
  custMovement = customer ? customer->GetComponent<CustomerMovement>() : nullptr;
  if (custMovement) {
    // With an order of 3 and 2 items on the counter, two passes leave TempOrderAmount at 1 and the
    // loop ends. The customer stays at the head, and a poke after restocking hands over the last
    // item.
    while (custMovement && custMovement->TempOrderAmount > 0 && isCashier &&
           ItemsOnCounter(ItemStorage.get()) > 0) {
      HandOverOne(*custMovement);
      co_await WaitForSeconds{TimeToSalePerItem};
    }
    // An order that was already complete skips the loop and comes straight here, which is how a
    // customer waiting for a seat gets another try.
    if (CustomerMovement* served = custMovement.get(); served && served->TempOrderAmount <= 0) {
      if (GlobalData::SaleItemTutorial() == 0) {
        if (GameFlowManager* flow = GameFlowManager::Instance.get()) {
          GuidanceHud* screen = flow->Screen ? flow->Screen.get() : GuidanceHud::instance.get();
          if (screen) screen->SetDialogText("");
          SetShown(flow->Arrow, false);
        }
      }
      // isSaleInProgress is still set during this call, so a poke made from inside it returns
      // without starting a sale.
      if (CustomerManager* customers = CustomerManager::instance.get()) customers->UpdateCustomerQue();
    }
  }
  // The routine ends here: only its flags and handle are left to clear.
  isSaleInProgress = false;
  SaleRoutine = false;
  SaleRoutineHandle = {};
  // An empty counter brings up the guide on the store manager's counter, whether or not the order
  // was completed.
  if (ItemsOnCounter(ItemStorage.get()) == 0) {
    const InstanceManager* registry = Manager.get();
    const StoreManager* stations = registry ? registry->storeManager.get() : nullptr;
    if (Counter* saleCounter = stations ? stations->Counter.get() : nullptr)
      SetShown(saleCounter->Guide, true);
  }
  SetCashierWorking(false);
}

void SalePoint::HandOverOne(CustomerMovement& customer) {
  Counter* counter = ItemStorage.get();
  // The early returns come before any item or count is changed, so a failed hand-over leaves stock
  // and order as they were and the loop tries again after its wait.
  if (!counter || counter->stackData.empty() || customer.Data.empty()) return;
  StackData& stock = counter->stackData[0];
  Entity* item = stock.LiveTop();
  Peeker = item;
  Entity* hands = customer.Data[0].parent.get();
  if (!item || !hands) return;

  if (Animator* cashier = CashierAnimator.get()) cashier->speed = TimeToSalePerItem;
  SetCashierWorking(true);
  if (IsStrawberry(*item)) GlobalData::SetIsStackHasStrawberry(GlobalData::IsStackHasStrawberry() - 1);
  // Keeps the world position while changing parent, so the item does not jump before GenerateStack
  // places it in the customer's stack.
  item->SetParent(hands, true);
  stock.items.pop_back();
  stock.count = std::max(0, stock.count - 1);
  Poper = item;
  StackManager::Instance().GenerateStack(item, hands, customer.Data, 0, Helper::WorldSpace::Local);
  // Keeps the stack height in step with its count: a distanceY of 0.6 with an offsetY of 0.2 drops
  // to 0.4, and it is held at 0 or above.
  stock.distanceY = std::max(0.f, stock.distanceY - stock.offsetY);

  customer.TempOrderAmount -= 1;
  if (WorldLabel* label = customer.OrderText.get()) label->text = std::to_string(customer.TempOrderAmount);
  customer.CheckCustomerCarryItems();

  Entity* pile = MoneyArea.get();
  if (CashGenerator* cash = pile ? pile->GetComponent<CashGenerator>() : nullptr) {
    // Adds single units, so an order of 3 items makes 15 calls of AddCash(1).
    for (int i = 0; i < kCashUnitsPerItem; ++i) cash->AddCash(1);
  }
}

void SalePoint::SetCashierWorking(bool working) {
  if (Animator* cashier = CashierAnimator.get()) cashier->SetBool("Work", working);
}

}  // namespace freshstand
