/*
 * Runs the sales at the drive-thru window: goods go from ItemStorage to the vehicle at the head of
 * the lane. CheckCashier, the player's trigger and CallSaleItemFromCounter all lead to SaleItem,
 * which checks that a sale can begin and starts the Sale routine. Sale calls HandOverOne and
 * pauses after each item until the order, the goods or the server runs out, then has
 * DriveThruManager send off a vehicle whose order is complete. SaleRoutine and isSaleInProgress
 * keep a second sale out while one runs.
 */
#include "customers/drive_thru_sale_point.hpp"

#include <algorithm>
#include <string>

#include "core/global_data.hpp"
#include "core/item_ledger.hpp"
#include "core/stack_manager.hpp"
#include "customers/car_movement.hpp"
#include "customers/cash_pile.hpp"
#include "customers/counter.hpp"
#include "customers/drive_thru_manager.hpp"
#include "customers/sale_points.hpp"
#include "platform/animation/animator.hpp"
#include "platform/tween/tween_engine.hpp"
#include "platform/visual/model.hpp"
#include "platform/visual/world_label.hpp"
#include "platform/world/world.hpp"
#include "ui/station_feedback.hpp"

namespace freshstand {

void DriveThruSalePoint::Awake() {
  if (!Instance) Instance = this;
  if (!DriveThruPacedStation::Instance) DriveThruPacedStation::Instance = this;
}

void DriveThruSalePoint::Start() {
  Manager = InstanceManager::instance;
  if (!AnimatorCashier) {
    if (Entity* cashier = Cashier.get()) AnimatorCashier = cashier->GetComponentInChildren<Animator>(true);
  }
  // The window comes staffed.
  GlobalData::SetIsCashierAtDriveThruCounter(true);
  // CheckCashier returns at once unless the flag is stored, so the flag has to be set first.
  CheckCashier();
}

void DriveThruSalePoint::OnDisable() {
  // The routine stops with the entity: its flags must not keep the next sale out.
  SaleRoutine = false;
  SaleRoutineHandle = {};
  isSaleInProgress = false;
}

bool DriveThruSalePoint::CashierHired() const { return GlobalData::IsCashierAtDriveThruCounter(); }

void DriveThruSalePoint::CheckCashier() {
  if (!CashierHired()) return;
  isCashier = true;
  SetShown(Cashier, true);
  CallSaleItemFromCounter();
}

void DriveThruSalePoint::OnTriggerEnter(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag) || !Manager || CashierHired()) return;
  TintTillPad(Point.get(), kServingTint);
  if (!isCashier) {
    isCashier = true;
    SaleItem();
  }
}

void DriveThruSalePoint::OnTriggerExit(Entity& other) {
  if (!other.CompareTag(StackManager::kPlayerTag) || CashierHired()) return;
  TintTillPad(Point.get(), kIdleTint);
  isCashier = false;
}

void DriveThruSalePoint::SaleItem() {
  DriveThruManager* lane = DriveThruManager::instance.get();
  Entity* head = lane ? lane->GetPeekCar() : nullptr;
  if (!isCashier || !head || ItemsOnCounter(ItemStorage.get()) == 0) return;
  const CarMovement* vehicle = head->GetComponent<CarMovement>();
  // Being first in the queue is not enough: the head may still be driving up, and then a later
  // call has to start the sale.
  if (!vehicle || vehicle->CustomerCurrentStep != Helper::CurrentStep::OnCounter) return;
  isSaleInProgress = true;
  StartSaleRoutine(*head);
}

void DriveThruSalePoint::CallSaleItemFromCounter() {
  // A sale under way counts the counter's stock again at each turn, so goods added meanwhile are
  // sold without a new call.
  if (isSaleInProgress) return;
  SaleItem();
}

void DriveThruSalePoint::StartSaleRoutine(Entity& vehicle) {
  if (SaleRoutine) return;
  SaleRoutine = true;
  SaleRoutineHandle = StartRoutine(Sale(&vehicle));
  // With no routine running, nothing would clear these flags later and further sales would be
  // turned away.
  if (!SaleRoutineHandle) {
    SaleRoutine = false;
    isSaleInProgress = false;
  }
}

void DriveThruSalePoint::StopSaleRoutine() {
  if (!SaleRoutine) return;
  SaleRoutine = false;
  if (SaleRoutineHandle) StopRoutine(SaleRoutineHandle);
  SaleRoutineHandle = {};
}

Routine DriveThruSalePoint::Sale(Handle<Entity> vehicle) {
  Handle<CarMovement> served = vehicle ? vehicle->GetComponent<CarMovement>() : nullptr;
  while (served && served->TempOrderAmount > 0 && isCashier && ItemsOnCounter(ItemStorage.get()) > 0) {
    if (!HandOverOne(*served)) {
      isSaleInProgress = false;
      break;
    }
    // The pause also follows the last item: an order of 3 at 0.5 s per item lets the vehicle go
    // after 1.5 s. The pace is read anew each time, so a change takes hold from the next pause.
    co_await WaitForSeconds{static_cast<double>(TimeToSalePerItem)};
  }
  // The routine ends here: only its flags and handle are left to clear.
  SaleRoutine = false;
  SaleRoutineHandle = {};
  if (ItemsOnCounter(ItemStorage.get()) == 0) {
    const InstanceManager* registry = Manager.get();
    const StoreManager* stations = registry ? registry->storeManager.get() : nullptr;
    if (Counter* window = stations ? stations->DriveThruCounter.get() : nullptr)
      SetShown(window->Guide, true);
  }
  SetCashierWorking(false);
  isSaleInProgress = false;
  // An order of 5 with 3 boxes in stock gets here with 2 open and the vehicle stays at the head; a
  // call after a refill serves the rest.
  if (CarMovement* done = served.get(); done && done->TempOrderAmount == 0) {
    if (DriveThruManager* lane = DriveThruManager::instance.get()) lane->UpdateCustomerQue();
  }
}

bool DriveThruSalePoint::HandOverOne(CarMovement& vehicle) {
  Counter* counter = ItemStorage.get();
  // The checks that can fail come before the first hand-over step, so false leaves the order count
  // and the cash as they were.
  if (!counter || counter->stackData.empty() || vehicle.Data.empty()) return false;
  StackData& stock = counter->stackData[0];
  Entity* item = stock.LiveTop();
  Peeker = item;
  Entity* hold = vehicle.Data[0].parent.get();
  if (!item || !hold) return false;

  SetCashierWorking(true);
  item->SetParent(hold, true);
  // The height the item took on the counter: a box's, not a drink's.
  const float height = stock.ItemHeight(*item);
  stock.items.pop_back();
  stock.count = std::max(0, stock.count - 1);
  StackManager::Instance().GenerateStack(item, hold, vehicle.Data, 0, Helper::WorldSpace::Local);
  // Lowers the counter's stack by this item's own height: 1.0 less 0.4 leaves 0.6, and the result
  // is held at 0 or above.
  stock.distanceY = std::max(0.f, stock.distanceY - height);

  vehicle.TempOrderAmount -= 1;
  if (WorldLabel* label = vehicle.OrderText.get()) label->text = std::to_string(vehicle.TempOrderAmount);

  Entity* pile = MoneyArea.get();
  if (CashGenerator* cash = pile ? pile->GetComponent<CashGenerator>() : nullptr)
    cash->AddCash(kCashUnitsPerItem);

  if (!vehicle.IsDrone()) {
    // The ledger entry needs the live entity, so it comes before Destroy. The handle is empty if
    // the item went away during the delay.
    world().tweens().DelayedCall(
        kCarItemSeconds,
        [handed = Handle<Entity>(item)] {
          if (Entity* e = handed.get()) {
            ItemLedger::Ended(*e, ItemLedger::End::Sold);
            e->world().Destroy(*e);
          }
        },
        false, Handle<Object>(this));
  }
  return true;
}

void DriveThruSalePoint::SetCashierWorking(bool working) {
  if (Animator* cashier = AnimatorCashier.get()) cashier->SetBool("Work", working);
}

}  // namespace freshstand
